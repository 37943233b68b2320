#include "Runtime/Player/TimeManager.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr uint32_t kTimeManagerMetaFlags = 0x800;
constexpr float kMinimumStep = 0.00001f;
constexpr float kSmoothingFactor = 0.2f;
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;
constexpr float kMaximumTimeScale = 100.0f;

double EngineRealtime(void*)
{
    return GetElapsedRealtimeSeconds();
}

// Moves a clock to a new time and folds the step into its smoothed delta.
void AdvanceClock(TimeHolder& clock, double time, float delta)
{
    clock.m_LastFrameTime = clock.m_CurFrameTime;
    clock.m_CurFrameTime = time;
    clock.m_DeltaTime = delta;
    clock.m_InvDeltaTime = CalcInvDeltaTime(delta);
    clock.m_SmoothingWeight = clock.m_SmoothingWeight * (1.0f - kSmoothingFactor) + kSmoothingFactor;
    const float share = kSmoothingFactor / clock.m_SmoothingWeight;
    clock.m_SmoothDeltaTime = (1.0f - share) * clock.m_SmoothDeltaTime + share * delta;
}
} // namespace

float CalcInvDeltaTime(float deltaTime)
{
    return deltaTime > kMinimumStep ? 1.0f / deltaTime : 1.0f;
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Clock.now = &EngineRealtime;
    m_FixedTime.m_DeltaTime = kDefaultFixedTimestep;
    ResetTime();
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep", kTimeManagerMetaFlags);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kTimeManagerMetaFlags);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kTimeManagerMetaFlags);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TimeManager)

void TimeManager::RegisterClassCallbacks()
{
    ClassRegistration<TimeManager>::RegisterClassCallbacks();
}

void TimeManager::SetRealtimeClock(RealtimeClock clock)
{
    if (clock.now == nullptr)
        clock = RealtimeClock{&EngineRealtime, nullptr};
    m_Clock = clock;
}

double TimeManager::ReadRealtime() const
{
    return m_Clock.now(m_Clock.userData);
}

void TimeManager::ResetTime()
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = kStartupDeltaTime;
    m_DynamicTime.m_InvDeltaTime = 1.0f / kStartupDeltaTime;
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    m_ZeroTime = m_StartRealtime = ReadRealtime();
    m_RealtimeStartOfFrame = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::SetTimeAt(double time, double realtimeNow)
{
    AdvanceClock(m_DynamicTime, time, static_cast<float>(time - m_DynamicTime.m_CurFrameTime));
    m_ActiveTime = m_DynamicTime;
    m_ZeroTime = realtimeNow - m_DynamicTime.m_CurFrameTime;
}

void TimeManager::SetTime(double time)
{
    SetTimeAt(time, ReadRealtime());
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }
    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        SetTime(m_DynamicTime.m_CurFrameTime + m_TimeScale * kStartupDeltaTime);
        m_DynamicTime.m_SmoothingWeight = 0.0f;
        m_ActiveTime.m_SmoothingWeight = 0.0f;
        return;
    }

    // The one clock read of the frame.
    const double now = ReadRealtime();
    const double sinceStart = now - m_StartRealtime;
    m_UnscaledDeltaTime = sinceStart - m_RealtimeStartOfFrame;
    m_RealtimeStartOfFrame = sinceStart;

    const double current = m_DynamicTime.m_CurFrameTime;
    const double elapsed = (now - m_ZeroTime) - current;
    if (elapsed > m_MaximumTimestep)
        SetTimeAt(current + m_MaximumTimestep * m_TimeScale, now);
    else if (elapsed < kMinimumStep)
        SetTimeAt(current + kMinimumStep * m_TimeScale, now);
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
    {
        // Game time follows real time; the zero time stays where it is.
        AdvanceClock(m_DynamicTime, now - m_ZeroTime, static_cast<float>(elapsed));
        m_ActiveTime = m_DynamicTime;
    }
    else
        SetTimeAt(current + elapsed * m_TimeScale, now);
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.m_CurFrameTime + static_cast<double>(m_FixedTime.m_DeltaTime);
    if (next > m_DynamicTime.m_CurFrameTime)
    {
        if (!m_FirstFixedFrameAfterReset)
        {
            m_ActiveTime = m_DynamicTime;
            m_IsInsideFixedStep = false;
            return false;
        }
        // The first fixed step after a reset runs at the fixed clock's own time.
        m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    }
    else
    {
        m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
        if (!m_FirstFixedFrameAfterReset)
            m_FixedTime.m_CurFrameTime = next;
    }
    m_ActiveTime = m_FixedTime;
    m_IsInsideFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN fails both comparisons, so the test is written to let only good values through.
    if (!(scale >= 0.0f && scale <= kMaximumTimeScale))
    {
        ReportLogMessage("Time.timeScale is out of range. Needs to be between 0 and 100.", 0, __FILE__, __LINE__,
                         kLogModeError, 0);
        return;
    }
    m_TimeScale = scale;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return ReadRealtime() - m_StartRealtime;
}

void TimeManager::DidFinishLoadingLevel()
{
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::OnPauseChanged()
{
    m_FirstFrameAfterPause = true;
}

void TimeManager::CheckConsistency()
{
    float& fixedTimestep = m_FixedTime.m_DeltaTime;
    // A NaN step would stall the fixed loop; it takes the smallest step like any too-small value.
    if (!(fixedTimestep >= kMinimumFixedTimestep))
        fixedTimestep = kMinimumFixedTimestep;
    fixedTimestep = std::min(fixedTimestep, kMaximumFixedTimestep);
    if (!(m_MaximumTimestep >= fixedTimestep))
        m_MaximumTimestep = fixedTimestep;
}

void TimeManager::Awaken(AwakeMode)
{
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
}

TimeManager& GetTimeManager()
{
    Object* manager = GetGlobalManager(kTimeManagerSlot);
    assert(manager != nullptr);
    return *static_cast<TimeManager*>(manager);
}

TimeManager* GetTimeManagerIfExists()
{
    return static_cast<TimeManager*>(GetGlobalManagerIfExists(kTimeManagerSlot));
}
