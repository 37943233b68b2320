#include "Modules/Animation/AnimationState.h"

#include "Modules/Animation/AnimationClip.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* kAnimationStateFile = "Modules/Animation/AnimationState.cpp";
constexpr float kInstantFadeSpeed = 100000.0f;
// Just above the blending threshold of 0.0001, so a stopped state takes part in its final sample.
constexpr float kFinalSampleWeight = 0.0001001f;
// The managed wrapper's first field (m_Ptr) follows the 16-byte object header.
constexpr size_t kWrapperPointerOffset = 16;

double CurrentTime()
{
    TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
} // namespace

AnimationState::AnimationState()
{
    m_ClipNode.state = this;
}

AnimationState::~AnimationState()
{
    m_MixingTransforms.clear();
    m_ClipNode.Unlink();
    if (m_ScriptingHandle != 0)
    {
        if (ScriptingObject wrapper = ScriptingGCHandleGetTarget(m_ScriptingHandle))
            std::memset(reinterpret_cast<char*>(wrapper) + kWrapperPointerOffset, 0, sizeof(void*));
        ScriptingGCHandleFree(m_ScriptingHandle);
        m_ScriptingHandle = 0;
    }
    FreeCurveTable();
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isQueuedClone,
                          double globalTime)
{
    m_Clip = clip;
    SetFlag(kQueuedClone, isQueuedClone);
    SetFlag(kHasEvents, false);
    if (clip != nullptr)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeStop = range.second;
        clip->GetStateList().PushBack(m_ClipNode);
        m_Name = name;
        SetFlag(kHasEvents, clip->HasEvents());
    }
    m_BlendMode = 0;
    m_Weight = 0.0f;
    m_FadeLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventCursor = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    m_Flags &= kOwnsCurveTable | kHasEvents | kQueuedClone;
    SetCursorState(kCursorTimeWasSet);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    SetCursorState(kCursorTimeWasSet);
    m_DirtyBits = kDirtyBindings | kDirtySort;
}

void AnimationState::RecomputeStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = forward ? m_RangeStop : m_RangeStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time));
    RecomputeStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetLayer(int32_t layer)
{
    if (layer != m_Layer)
        m_DirtyBits |= kDirtySort;
    m_Layer = layer;
}

void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !IsEnabled())
        m_LastGlobalTime = CurrentTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(time);
    SetCursorState(kCursorTimeWasSet);
}

void AnimationState::Stop()
{
    if (IsEnabled() && HasFlag(kDestroyWhenStopped))
        SetFlag(kToBeDestroyed, true);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kCursorMask);
    SetCursorState(kCursorTimeWasSet);
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    const float needed = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * kInstantFadeSpeed;
    const bool keepFaster = IsFading() && std::fabs(m_TargetWeight - target) < 0.0001f &&
                            std::fabs(m_FadeSpeed) > std::fabs(needed);
    if (!keepFaster)
        m_FadeSpeed = needed;
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = kInstantFadeSpeed;
    m_TargetWeight = target;
    m_Flags &= ~(kStopWhenFaded | kAutomaticFadeOut);
    m_Flags |= kFading;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kStopWhenFaded | kAutomaticFadeOut);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

float AnimationState::WrapTime(float t) const
{
    const float start = m_RangeStart;
    const float stop = m_RangeStop;
    const bool clamps = m_WrapMode == kWrapOnce || m_WrapMode == kWrapClampForever;
    if (t >= stop)
    {
        if (clamps)
            return stop;
    }
    else if (t >= start)
        return t;
    else if (clamps)
        return start;

    const float length = stop - start;
    if (m_WrapMode == kWrapLoop || m_WrapMode == kWrapPingPong)
    {
        // A clip of no length has nowhere to wrap to but its start.
        if (!(length > 0.0f))
            return start;
        const float d = t - start;
        if (m_WrapMode == kWrapLoop)
            return start + (d - length * std::floor(d / length));
        const float e = d - 2.0f * length * std::floor(d / (2.0f * length)) - length;
        return start + (length - std::fabs(e));
    }
    return t;
}

bool AnimationState::UpdateTime(Component* eventTarget, double globalTime)
{
    const float dt = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float delta = m_EffectiveSpeed * dt;
    if (delta != 0.0f)
    {
        const double timeBefore = m_Time;
        const float wrappedBefore = m_WrappedTime;
        m_Time += delta;
        const float advanced = m_WrappedTime + delta;
        float wrapped = advanced;
        const float start = m_RangeStart;
        const float stop = m_RangeStop;
        const float length = stop - start;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            break;
        case kWrapOnce:
        case kWrapClampForever:
            wrapped = static_cast<float>(std::fmin(std::fmax(m_Time, static_cast<double>(start)), static_cast<double>(stop)));
            break;
        case kWrapLoop:
            if (wrapped >= stop || wrapped < start)
            {
                if (!(length > 0.0f))
                    wrapped = start;
                else
                {
                    const double d = m_Time - start;
                    wrapped = static_cast<float>(start + (d - static_cast<double>(length) * std::floor(d / length)));
                }
            }
            break;
        case kWrapPingPong:
            if (!(length > 0.0f))
                wrapped = start;
            else
            {
                const float d = static_cast<float>(m_Time) - start;
                wrapped = start + (length - std::fabs(d - 2.0f * length * std::floor(d / (2.0f * length)) - length));
            }
            break;
        default:
            ReportLogMessage("Unknown wrapMode", 0, kAnimationStateFile, __LINE__, kLogModeError, 0);
            break;
        }
        if (HasFlag(kHasEvents) && m_Clip != nullptr)
            FireEventsOfAdvance(eventTarget, timeBefore, wrapped, advanced);
        // An event handler that set the time keeps what it set.
        if (m_WrappedTime == wrappedBefore)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(dt);
}

bool AnimationState::UpdateFading(float dt)
{
    bool stopped = false;
    if (!HasFlag(kAutomaticFadeOut) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        const double over = m_Speed >= 0.0f ? m_Time - (static_cast<double>(m_StopTime) - m_FadeLength)
                                            : (static_cast<double>(m_StopTime) + m_FadeLength) - m_Time;
        const float overshoot = static_cast<float>(over);
        if (overshoot > 0.0f)
        {
            FadeTo(0.0f, m_FadeLength, true);
            m_Flags |= kAutomaticFadeOut;
            // The overshoot is the time the fade has already run; stepping by dt as well in
            // this update would run it faster than its length says.
            return StepFade(m_FadeLength == 0.0f, overshoot);
        }
    }
    if (IsFading())
        stopped = StepFade(false, dt);
    return stopped;
}

bool AnimationState::StepFade(bool snap, float dt)
{
    m_Weight += m_FadeSpeed * dt;
    const bool ended = snap || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    const bool stopWhenFaded = HasFlag(kStopWhenFaded);
    m_Flags &= ~(kFading | kAutomaticFadeOut);
    if (!stopWhenFaded)
        return false;
    m_SavedTime = m_WrappedTime;
    Stop();
    return true;
}

void AnimationState::AllocateCurveTable(int32_t count)
{
    FreeCurveTable();
    m_CurveTable = count > 0 ? new void*[static_cast<size_t>(count)]() : nullptr;
    m_Flags |= kOwnsCurveTable;
}

void AnimationState::FreeCurveTable()
{
    if (HasFlag(kOwnsCurveTable))
        delete[] m_CurveTable;
    m_CurveTable = nullptr;
}

void AnimationState::ShareCurveTable(const AnimationState& other)
{
    FreeCurveTable();
    m_CurveTable = other.m_CurveTable;
    m_Flags &= ~kOwnsCurveTable;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (recursive)
        {
            auto* mixing = static_cast<Transform*>(FindObjectByInstanceID(instanceID));
            if (mixing != nullptr && (&transform == mixing || transform.IsChildOf(mixing)))
                return true;
        }
        else if (instanceID == transform.GetInstanceID())
            return true;
    }
    return false;
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    m_MixingTransforms[transform.GetInstanceID()] = recursive;
    m_DirtyBits |= kDirtyBindings;
}

bool AnimationState::RemoveMixingTransform(Transform& transform)
{
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0)
        return false;
    m_DirtyBits |= kDirtyBindings;
    return true;
}

void AnimationState::BeginFinalSample()
{
    std::swap(m_WrappedTime, m_SavedTime);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void AnimationState::EndFinalSample()
{
    std::swap(m_WrappedTime, m_SavedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

void AnimationState::OnClipChanged(AnimationClip* clip, IntrusiveList& states)
{
    states.ForEach([clip](IntrusiveListNode& node) {
        AnimationState& state = *static_cast<AnimationStateClipNode&>(node).state;
        if (clip != nullptr)
        {
            const std::pair<float, float> range = clip->GetRange();
            state.m_RangeStart = range.first;
            state.m_RangeStop = range.second;
            state.RecomputeStopTime();
            state.SetFlag(kHasEvents, clip->HasEvents());
        }
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kHasEvents, false);
        }
        state.m_DirtyBits |= kDirtyBindings;
    });
    if (clip == nullptr)
        states.Clear();
}

void AnimationState::InitializeClass()
{
    AnimationClip::SetClipChangedHandler(&AnimationState::OnClipChanged);
}

void AnimationState::CleanupClass()
{
    AnimationClip::SetClipChangedHandler(nullptr);
}
