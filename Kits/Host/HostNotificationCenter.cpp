#include "Kits/Host/HostNotificationCenter.h"

#include <algorithm>
#include <cassert>
#include <utility>

HostNotificationCenter::ObserverId HostNotificationCenter::AddObserver(const std::string& name, const void* objectFilter,
                                                                       Observer observer)
{
    assert(observer);
    Entry entry;
    entry.id = m_NextId++;
    entry.name = name;
    entry.objectFilter = objectFilter;
    entry.observer = std::move(observer);
    m_Entries.push_back(std::move(entry));
    return m_Entries.back().id;
}

void HostNotificationCenter::RemoveObserver(ObserverId id)
{
    for (Entry& entry : m_Entries)
    {
        if (entry.id == id)
            entry.removed = true;
    }
    if (m_PostDepth == 0)
        std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
}

size_t HostNotificationCenter::GetObserverCount() const
{
    return static_cast<size_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return !e.removed; }));
}

void HostNotificationCenter::Post(const HostNotification& notification)
{
    ++m_PostDepth;
    // Observers added while posting wait for the next notification.
    const size_t count = m_Entries.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Entries[i].removed)
            continue;
        if (!m_Entries[i].name.empty() && m_Entries[i].name != notification.name)
            continue;
        if (m_Entries[i].objectFilter != nullptr && m_Entries[i].objectFilter != notification.object)
            continue;
        Observer observer = m_Entries[i].observer;
        observer(notification);
    }
    if (--m_PostDepth == 0)
        std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
}

void HostNotificationCenter::Post(const std::string& name, const void* object)
{
    HostNotification notification;
    notification.name = name;
    notification.object = object;
    Post(notification);
}

HostNotificationCenter& HostDefaultNotificationCenter()
{
    static HostNotificationCenter s_Center;
    return s_Center;
}
