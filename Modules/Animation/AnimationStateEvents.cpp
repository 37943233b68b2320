// Which of a clip's events one time advance of a legacy state passes over, across loop and
// ping-pong turns, and the walk of the state's event cursor.
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/AnimationEventFiring.h"
#include "Modules/Animation/AnimationState.h"

#include <cmath>

namespace
{
int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

// The half-cycle of a ping-pong time; turns happen between half-cycles.
int64_t HalfCycleIndex(double time, float start, float length)
{
    float x = static_cast<float>((time - start) / length);
    if (x < 0.0f)
        x -= 0.99999994f;
    return static_cast<int64_t>(x);
}
} // namespace

bool AnimationState::FireEvents(Component* target, bool forward, float limit, bool reverse,
                                float referenceWrappedTime, float referenceTime)
{
    AnimationClip::Events& events = m_Clip->GetEvents();
    const int32_t count = static_cast<int32_t>(events.size());
    if (GetCursorState() == kCursorTimeWasSet)
    {
        int32_t found = -1;
        if (forward)
        {
            for (int32_t i = 0; i < count && found < 0; ++i)
                if (events[i].time >= m_WrappedTime)
                    found = i;
        }
        else
        {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                if (events[i].time <= m_WrappedTime)
                    found = i;
        }
        if (found >= 0)
        {
            m_EventCursor = found;
            SetCursorState(kCursorValid);
        }
        else
            SetCursorState(kCursorNotFound);
    }
    if (m_EventCursor < 0)
        return true;

    const float wrappedBefore = m_WrappedTime;
    const int speedSign = SignOf(m_EffectiveSpeed);
    while (m_EventCursor < count)
    {
        // A copy: a handler may change the clip's event list.
        const float eventTime = events[m_EventCursor].time;
        if (forward ? eventTime > limit : eventTime < limit)
            return true;
        FireAnimationEvent(events[m_EventCursor], this, target);
        if (m_Clip == nullptr)
            return false;
        if (GetCursorState() == kCursorTimeWasSet)
        {
            if (SignOf(m_EffectiveSpeed) == speedSign || m_WrappedTime != wrappedBefore)
                return false;
            // The handler turned the playing direction without moving the time: play on from
            // the event in the new direction.
            float d = eventTime - referenceWrappedTime;
            if (reverse)
                d = -d;
            m_Time = static_cast<double>(d) + referenceTime;
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed == 0.0f)
                SetCursorState(kCursorParked);
            else
            {
                m_EventCursor += forward ? -1 : 1;
                SetCursorState(kCursorValid);
            }
            return false;
        }
        m_EventCursor += forward ? 1 : -1;
        if (m_EventCursor < 0)
            return true;
        if (m_EventCursor >= static_cast<int32_t>(events.size()))
            return true;
    }
    return true;
}

void AnimationState::FireEventsOfAdvance(Component* target, double timeBefore, float newWrapped, float advancedWrapped)
{
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const double time = m_Time;
    const float start = m_RangeStart;
    const float stop = m_RangeStop;
    const float length = stop - start;
    const int32_t lastEvent = static_cast<int32_t>(m_Clip->GetEvents().size()) - 1;
    switch (m_WrapMode)
    {
    case kWrapDefault:
        FireEvents(target, forward, newWrapped, false, start, start);
        return;
    case kWrapOnce:
    case kWrapClampForever:
        FireEvents(target, forward, static_cast<float>(time), false, start, start);
        return;
    case kWrapLoop:
    {
        const float sinceCycleStart = static_cast<float>(time - (static_cast<double>(newWrapped) - start));
        // A clip of no length never turns: its events pass once.
        if (!(length > 0.0f) || (advancedWrapped >= start && advancedWrapped < stop))
        {
            FireEvents(target, forward, newWrapped, false, start, sinceCycleStart);
            return;
        }
        if (advancedWrapped >= stop)
        {
            const float previousCycle = static_cast<float>(time - (static_cast<double>(newWrapped) - start) - length);
            if (!FireEvents(target, forward, stop, false, start, previousCycle))
                return;
            m_EventCursor = 0;
            SetCursorState(kCursorValid);
            FireEvents(target, forward, newWrapped, false, start, static_cast<float>(static_cast<double>(previousCycle) + length));
            return;
        }
        const float nextCycle = static_cast<float>(time + (static_cast<double>(stop) - newWrapped));
        if (!FireEvents(target, forward, start, false, start, nextCycle))
            return;
        m_EventCursor = lastEvent;
        SetCursorState(kCursorValid);
        FireEvents(target, forward, newWrapped, false, start, static_cast<float>(static_cast<double>(nextCycle) - length));
        return;
    }
    case kWrapPingPong:
    {
        if (!(length > 0.0f))
        {
            FireEvents(target, forward, newWrapped, false, start, start);
            return;
        }
        const int64_t before = HalfCycleIndex(timeBefore, start, length);
        const int64_t after = HalfCycleIndex(time, start, length);
        const bool effective = forward != ((after & 1) != 0);
        const bool negative = m_EffectiveSpeed < 0.0f;
        if (before == after)
        {
            FireEvents(target, effective, newWrapped, false, start,
                       static_cast<float>(time - (static_cast<double>(newWrapped) - start)));
            return;
        }
        AnimationClip::Events& events = m_Clip->GetEvents();
        if (!effective)
        {
            // The turn at stop.
            const float reference = static_cast<float>(negative ? time + (static_cast<double>(stop) - newWrapped)
                                                                : time - (static_cast<double>(stop) - newWrapped));
            if (!FireEvents(target, true, stop, negative, stop, reference))
                return;
            m_EventCursor = lastEvent;
            if (lastEvent >= 0 && events[lastEvent].time == stop)
                --m_EventCursor;
            SetCursorState(kCursorValid);
            FireEvents(target, false, newWrapped, !negative, start, reference);
            return;
        }
        // The turn at start.
        const float reference = static_cast<float>(negative ? time + (static_cast<double>(newWrapped) - start)
                                                            : time - (static_cast<double>(newWrapped) - start));
        if (!FireEvents(target, false, start, !negative, start, reference))
            return;
        m_EventCursor = !events.empty() && events[0].time == start ? 1 : 0;
        SetCursorState(kCursorValid);
        FireEvents(target, true, newWrapped, negative, stop, reference);
        return;
    }
    default:
        return;
    }
}
