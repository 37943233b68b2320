#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A notification as observers receive it: a name, the object that posted it (compared by
// address only) and a dictionary of texts. An opaque payload carries what a text cannot.
struct HostNotification
{
    std::string name;
    const void* object = nullptr;
    std::map<std::string, std::string> userInfo;
    const void* payload = nullptr;
};

// Observers registered by name; an empty name observes every notification, a null object
// filter observes every poster. Observers are called synchronously, in the order they were
// added, on the posting thread (the main thread in this system).
class HostNotificationCenter
{
public:
    using Observer = std::function<void(const HostNotification&)>;
    using ObserverId = uint32_t;

    ObserverId AddObserver(const std::string& name, const void* objectFilter, Observer observer);
    // Safe from inside an observer; the removed observer is not called again.
    void RemoveObserver(ObserverId id);
    size_t GetObserverCount() const;

    void Post(const HostNotification& notification);
    void Post(const std::string& name, const void* object);

private:
    struct Entry
    {
        ObserverId id = 0;
        std::string name;
        const void* objectFilter = nullptr;
        Observer observer;
        bool removed = false;
    };

    std::vector<Entry> m_Entries;
    ObserverId m_NextId = 1;
    int m_PostDepth = 0;
};

HostNotificationCenter& HostDefaultNotificationCenter();
