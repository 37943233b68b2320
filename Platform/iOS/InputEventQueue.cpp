#include "Platform/iOS/InputEventQueue.h"

#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <cassert>

namespace
{
InputEventQueue* g_Queue = nullptr;

void CreateInputEventQueue()
{
    if (g_Queue == nullptr)
        g_Queue = new InputEventQueue();
}

void DestroyInputEventQueue()
{
    delete g_Queue;
    g_Queue = nullptr;
}

StartupShutdownRegistration s_QueueRegistration(&CreateInputEventQueue, &DestroyInputEventQueue, 0);
} // namespace

void InputEventQueue::Push(const EventRecord& event)
{
    if (event.type == EventType::Ignore)
        return;
    m_Events.push_back(event);
}

bool InputEventQueue::PopFront(EventRecord& event)
{
    if (m_Events.empty())
        return false;
    event = m_Events.front();
    m_Events.pop_front();
    return true;
}

const EventRecord& InputEventQueue::At(int32_t index) const
{
    assert(index >= 0 && index < Count());
    return m_Events[static_cast<size_t>(index)];
}

EventRecord& InputEventQueue::At(int32_t index)
{
    assert(index >= 0 && index < Count());
    return m_Events[static_cast<size_t>(index)];
}

void InputEventQueue::EraseAt(int32_t index)
{
    if (index < 0 || index >= Count())
        return;
    m_Events.erase(m_Events.begin() + index);
}

InputEventQueue& GetInputEventQueue()
{
    // A program that never ran the start-up table (a tool, a fuzz driver) still gets a queue.
    CreateInputEventQueue();
    return *g_Queue;
}
