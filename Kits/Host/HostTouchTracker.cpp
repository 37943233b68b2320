#include "Kits/Host/HostTouchTracker.h"

int32_t HostTouchTracker::Find(int64_t touchId) const
{
    for (int32_t i = 0; i < kMaxTouches; ++i)
    {
        if (m_Entries[i].open && m_Entries[i].touchId == touchId)
            return i;
    }
    return -1;
}

void HostTouchTracker::Deliver(HostWindowTouch& touch, int32_t index, Handler handler, void* context)
{
    Entry& entry = m_Entries[index];
    touch.identity = &entry;
    touch.trackIndex = index;
    touch.previousX = entry.x;
    touch.previousY = entry.y;
    entry.x = touch.x;
    entry.y = touch.y;
    // The event's set lists the touch that ends in it too; it leaves the set afterwards.
    int32_t count = 0;
    for (const Entry& other : m_Entries)
    {
        if (other.open)
            m_All[count++] = &other;
    }
    touch.allTouches = m_All;
    touch.allTouchCount = count;
    if (touch.phase == HostTouchPhase::Ended || touch.phase == HostTouchPhase::Canceled)
    {
        entry.open = false;
        --m_OpenCount;
    }
    if (handler != nullptr)
        handler(touch, context);
}

bool HostTouchTracker::Apply(HostWindowTouch touch, Handler handler, void* context)
{
    int32_t index = Find(touch.touchId);
    if (touch.phase == HostTouchPhase::Began)
    {
        if (index >= 0)
        {
            // The platform lost this touch's end.
            HostWindowTouch lost = touch;
            lost.phase = HostTouchPhase::Canceled;
            lost.x = m_Entries[index].x;
            lost.y = m_Entries[index].y;
            Deliver(lost, index, handler, context);
        }
        index = -1;
        for (int32_t i = 0; i < kMaxTouches && index < 0; ++i)
        {
            if (!m_Entries[i].open)
                index = i;
        }
        if (index < 0)
            return false;
        Entry& entry = m_Entries[index];
        entry.touchId = touch.touchId;
        entry.open = true;
        entry.x = touch.x;
        entry.y = touch.y;
        ++m_OpenCount;
    }
    else if (index < 0)
        return false;
    else if (touch.phase == HostTouchPhase::Canceled)
    {
        // A cancel carries no position of its own.
        touch.x = m_Entries[index].x;
        touch.y = m_Entries[index].y;
    }
    Deliver(touch, index, handler, context);
    return true;
}

void HostTouchTracker::Clear()
{
    for (Entry& entry : m_Entries)
        entry = Entry();
    m_OpenCount = 0;
}
