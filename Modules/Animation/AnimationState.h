#pragma once
// The playback state of one legacy clip inside one Animation component: time, speed, weight and
// fading, wrap mode, layer, the curve table for the component's bound curves and the cursor of
// the clip's next event. The component owns its states and advances them once per update.

#include "Runtime/Foundation/Utilities/IntrusiveList.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>
#include <map>
#include <string>

class AnimationClip;
class AnimationState;
class Component;
class Transform;

// Links a state into its clip's state list.
struct AnimationStateClipNode : IntrusiveListNode
{
    AnimationState* state = nullptr;
};

class AnimationState
{
public:
    // Wrap modes.
    static constexpr int32_t kWrapDefault = 0;
    static constexpr int32_t kWrapOnce = 1;
    static constexpr int32_t kWrapLoop = 2;
    static constexpr int32_t kWrapPingPong = 4;
    static constexpr int32_t kWrapClampForever = 8;

    // Flag bits.
    static constexpr uint16_t kFading = 0x0001;
    static constexpr uint16_t kEnabled = 0x0002;
    static constexpr uint16_t kStopWhenFaded = 0x0004;
    static constexpr uint16_t kDestroyWhenStopped = 0x0008;
    static constexpr uint16_t kOwnsCurveTable = 0x0010;
    static constexpr uint16_t kAutomaticFadeOut = 0x0020;
    static constexpr uint16_t kToBeDestroyed = 0x0040;
    static constexpr uint16_t kHasEvents = 0x0080;
    static constexpr uint16_t kQueuedClone = 0x0100;
    // The event cursor's state, two bits.
    static constexpr uint16_t kCursorMask = 0x0600;
    static constexpr uint16_t kCursorValid = 0x0000;
    static constexpr uint16_t kCursorTimeWasSet = 0x0200;
    static constexpr uint16_t kCursorNotFound = 0x0400;
    static constexpr uint16_t kCursorParked = 0x0600;

    // Dirty bits collected by the component.
    static constexpr uint32_t kDirtyBindings = 1;
    static constexpr uint32_t kDirtySort = 2;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isQueuedClone, double globalTime);

    void SetWrapMode(int32_t mode);
    // A state switched on takes the time manager's current time as its last global time.
    void SetEnabled(bool enabled);
    void SetTime(float time);
    void Stop();
    void FadeTo(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeLength(float length) { m_FadeLength = length; }
    // One update's time advance and fading; true when a fade stopped the state now. Events the
    // advance passes over go to the scripts of the target's game object.
    bool UpdateTime(Component* eventTarget, double globalTime);
    float WrapTime(float time) const;

    void AllocateCurveTable(int32_t count);
    void FreeCurveTable();
    void ShareCurveTable(const AnimationState& other);
    bool ShouldMixTransform(Transform& transform) const;
    // Limits the state to the transform (and with recursive the transforms below it); the
    // component binds its curves again. Removing answers false when the transform was not
    // mixed.
    void AddMixingTransform(Transform& transform, bool recursive);
    bool RemoveMixingTransform(Transform& transform);
    const std::map<int32_t, bool>& GetMixingTransforms() const { return m_MixingTransforms; }

    void BeginFinalSample();
    void EndFinalSample();

    // The clip-changed handler the clip class calls.
    static void OnClipChanged(AnimationClip* clip, IntrusiveList& states);
    static void InitializeClass();
    static void CleanupClass();

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint16_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    uint16_t GetFlags() const { return m_Flags; }
    uint16_t GetCursorState() const { return m_Flags & kCursorMask; }

    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }
    int32_t GetLayer() const { return m_Layer; }
    // A new layer asks the component to sort its states again.
    void SetLayer(int32_t layer);
    float GetSpeed() const { return m_Speed; }
    // Sets both the speed and the effective speed.
    void SetSpeed(float speed);
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeLength() const { return m_FadeLength; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetSavedTime() const { return m_SavedTime; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    // 0 blends with the other states by layer, 1 adds on top of them.
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    int32_t GetEventCursor() const { return m_EventCursor; }
    uint32_t GetDirtyBits() const { return m_DirtyBits; }
    void SetDirtyBits(uint32_t bits) { m_DirtyBits = bits; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeStop() const { return m_RangeStop; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    void* const* GetCurveTable() const { return m_CurveTable; }
    // The index is below the count the table was allocated with.
    void SetCurveTableSlot(int32_t index, void* curve) { m_CurveTable[index] = curve; }
    ScriptingGCHandle* GetScriptingHandleSlot() { return &m_ScriptingHandle; }

private:
    bool UpdateFading(float dt);
    bool StepFade(bool snap, float dt);
    void SetCursorState(uint16_t state) { m_Flags = static_cast<uint16_t>((m_Flags & ~kCursorMask) | state); }
    void RecomputeStopTime();
    // The events between the old and the new time, by the wrap mode's rules.
    void FireEventsOfAdvance(Component* target, double timeBefore, float newWrapped, float advancedWrapped);
    bool FireEvents(Component* target, bool forward, float limit, bool reverse, float referenceWrappedTime,
                    float referenceTime);

    // First, so that a managed wrapper's pointer to this slot is the state's address.
    ScriptingGCHandle m_ScriptingHandle = 0;
    void** m_CurveTable = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int32_t m_EventCursor = -1;
    uint32_t m_DirtyBits = kDirtyBindings | kDirtySort;
    int32_t m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = 0;
    float m_FadeSpeed = 0.0f;
    float m_SavedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeStop = 0.0f;
    AnimationClip* m_Clip = nullptr;
    AnimationStateClipNode m_ClipNode;
    std::string m_Name;
    std::string m_ParentName;
    // Transform instance ID to "recursive".
    std::map<int32_t, bool> m_MixingTransforms;
};
