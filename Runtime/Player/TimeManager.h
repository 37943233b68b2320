#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Game time: once per frame the player loop calls Update, which turns the real time that
// passed into a scaled, clamped game-time step; then it calls StepFixedTime until it answers
// false, running one fixed update per true. Everything else reads the active clock.

// One clock.
struct TimeHolder
{
    double m_CurFrameTime = 0.0;
    double m_LastFrameTime = 0.0;
    float m_DeltaTime = 0.0f;
    float m_SmoothDeltaTime = 0.0f;
    // Warm-up weight of the smoothed delta; 0 starts the average afresh.
    float m_SmoothingWeight = 0.0f;
    float m_InvDeltaTime = 0.0f;
};

// 1 / deltaTime, or 1 for steps too small to divide by.
float CalcInvDeltaTime(float deltaTime);

// Where the manager reads real time: the engine's monotonic clock unless a test or a tool
// drives it with a virtual one.
struct RealtimeClock
{
    double (*now)(void* userData) = nullptr;
    void* userData = nullptr;
};

class TimeManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 5;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "TimeManager";
    static constexpr bool kIsAbstract = false;

    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;
    // The step of the first frame after a reset or a pause change.
    static constexpr float kStartupDeltaTime = 0.02f;

    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void ResetTime();
    void Update();
    bool StepFixedTime();
    void SetTime(double time);
    // Refused with an error outside [0, 100] or for NaN.
    void SetTimeScale(float scale);
    double GetRealtimeSinceStartup() const;
    void DidFinishLoadingLevel();
    void OnPauseChanged();

    // Null `now` restores the engine's monotonic clock. Takes effect at the next read;
    // call ResetTime to restart game time on the new clock.
    void SetRealtimeClock(RealtimeClock clock);

    // What scripts and engine readers see: the active clock.
    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    double GetFixedCurTime() const { return m_FixedTime.m_CurFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    void SetFixedDeltaTime(float fixedTimestep) { m_FixedTime.m_DeltaTime = fixedTimestep; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    void SetMaximumTimestep(float maximum) { m_MaximumTimestep = maximum; }
    float GetTimeScale() const { return m_TimeScale; }
    double GetRealtimeSinceStartupAtFrameStart() const { return m_RealtimeStartOfFrame; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    bool IsUsingFixedTimeStep() const { return m_IsInsideFixedStep; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }

private:
    double ReadRealtime() const;
    // SetTime with the real time already read for this frame.
    void SetTimeAt(double time, double realtimeNow);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset = false;
    bool m_FirstFrameAfterPause = false;
    bool m_FirstFixedFrameAfterReset = false;
    int32_t m_FrameCount = 0;
    int32_t m_RenderFrameCount = 0;
    // The real time at which game time would have been 0.
    double m_ZeroTime = 0.0;
    double m_StartRealtime = 0.0;
    double m_LevelLoadOffset = 0.0;
    double m_RealtimeStartOfFrame = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_IsInsideFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = kDefaultMaximumTimestep;
    RealtimeClock m_Clock;
};

// The manager of slot 7; it must be installed.
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerIfExists();
