#pragma once

#include "Platform/iOS/EventRecord.h"

#include <cstdint>
#include <deque>

// First-in first-out queue of pointer events for the GUI and for scripts. Filled by the
// platform's input step, pruned by the GUI's event pass, emptied at the end of every frame.
class InputEventQueue
{
public:
    // Keeps a copy; an event of type Ignore is dropped.
    void Push(const EventRecord& event);
    // False, and `event` untouched, when the queue is empty.
    bool PopFront(EventRecord& event);
    int32_t Count() const { return static_cast<int32_t>(m_Events.size()); }
    // 0 is the front; the index must be below Count.
    const EventRecord& At(int32_t index) const;
    EventRecord& At(int32_t index);
    // Removes one event keeping the order of the others; ignored outside the queue.
    void EraseAt(int32_t index);
    void Clear() { m_Events.clear(); }

private:
    std::deque<EventRecord> m_Events;
};

// The engine's queue, created by the start-up table (order 0) and destroyed at shutdown.
InputEventQueue& GetInputEventQueue();
