#include "Runtime/Objects/DelayedCallManager.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <cassert>

namespace
{
DelayedCallTimeFunction g_CurrentTime = nullptr;
DelayedCallFrameFunction g_CurrentFrame = nullptr;

double CurrentTime()
{
    return g_CurrentTime != nullptr ? g_CurrentTime() : 0.0;
}

int32_t CurrentFrame()
{
    return g_CurrentFrame != nullptr ? g_CurrentFrame() : 0;
}
} // namespace

void SetDelayedCallClockFunctions(DelayedCallTimeFunction currentTime, DelayedCallFrameFunction currentFrame)
{
    g_CurrentTime = currentTime;
    g_CurrentFrame = currentFrame;
}

bool IsDelayedCallClockInstalled()
{
    return g_CurrentTime != nullptr && g_CurrentFrame != nullptr;
}

DelayedCallManager::~DelayedCallManager()
{
    RemoveAllCalls();
}

void DelayedCallManager::CallDelayed(DelayedCallFunction function, Object* object, float delay, void* userData,
                                     float repeatRate, DelayedCallCleanup cleanup, int32_t mode)
{
    DelayedCallRecord record;
    // A zero delay is made due at once even when the clock has not moved since.
    const double effectiveDelay = delay == 0.0f ? -1.0 : static_cast<double>(delay);
    record.time = static_cast<float>(effectiveDelay + CurrentTime());
    record.frame = (mode & kWaitForNextFrame) != 0 ? CurrentFrame() + 1 : -1;
    record.repeatRate = repeatRate;
    record.repeat = repeatRate != 0.0f;
    record.userData = userData;
    record.call = function;
    record.cleanup = cleanup;
    record.objectInstanceID = object != nullptr ? object->GetInstanceID() : 0;
    record.mode = mode;
    record.timeStamp = m_TimeStamp;
    m_CallObjects.insert(record);
}

DelayedCallManager::Container::iterator DelayedCallManager::Remove(Container::iterator it)
{
    if (it == m_NextIterator)
        ++m_NextIterator;
    return m_CallObjects.erase(it);
}

void DelayedCallManager::CancelCallDelayed(int32_t instanceID, DelayedCallFunction function, DelayedCallMatch match,
                                           void* matchData)
{
    for (auto it = m_CallObjects.begin(); it != m_CallObjects.end();)
    {
        const DelayedCallRecord& record = *it;
        if (record.objectInstanceID != instanceID || record.call != function ||
            (match != nullptr && !match(record.userData, matchData)))
        {
            ++it;
            continue;
        }
        const DelayedCallRecord removed = record;
        it = Remove(it);
        if (removed.cleanup != nullptr && removed.userData != nullptr)
            removed.cleanup(removed.userData);
    }
}

bool DelayedCallManager::HasCallDelayed(int32_t instanceID, DelayedCallFunction function, DelayedCallMatch match,
                                        void* matchData) const
{
    for (const DelayedCallRecord& record : m_CallObjects)
    {
        if (record.objectInstanceID == instanceID && record.call == function &&
            (match == nullptr || match(record.userData, matchData)))
            return true;
    }
    return false;
}

void DelayedCallManager::CancelCallsOfEither(int32_t instanceID, DelayedCallFunction a, DelayedCallFunction b)
{
    for (auto it = m_CallObjects.begin(); it != m_CallObjects.end();)
    {
        const DelayedCallRecord& record = *it;
        if (record.objectInstanceID != instanceID || (record.call != a && record.call != b))
        {
            ++it;
            continue;
        }
        const DelayedCallRecord removed = record;
        it = Remove(it);
        if (removed.cleanup != nullptr && removed.userData != nullptr)
            removed.cleanup(removed.userData);
    }
}

void DelayedCallManager::Update(int32_t mask)
{
    const float time = static_cast<float>(CurrentTime());
    const int32_t frame = CurrentFrame();
    ++m_TimeStamp;

    auto it = m_CallObjects.begin();
    while (it != m_CallObjects.end() && time >= it->time)
    {
        m_NextIterator = std::next(it);
        const DelayedCallRecord& record = *it;
        if ((record.mode & mask) == 0 || record.timeStamp == m_TimeStamp || frame < record.frame)
        {
            it = m_NextIterator;
            continue;
        }

        Object* object = FindObjectByInstanceID(record.objectInstanceID);
        if (object == nullptr)
        {
            const DelayedCallRecord dropped = record;
            Remove(it);
            if (dropped.cleanup != nullptr && dropped.userData != nullptr)
                dropped.cleanup(dropped.userData);
        }
        else if (record.repeat)
        {
            DelayedCallRecord next = record;
            next.time += next.repeatRate;
            if ((next.mode & kWaitForNextFrame) != 0)
                next.frame = frame + 1;
            m_CallObjects.erase(it);
            // Inserted before the cursor it waits for a later update; after it, it may run again
            // in this one when still due.
            m_CallObjects.insert(next);
            next.call(object, next.userData);
        }
        else
        {
            const DelayedCallRecord single = record;
            m_CallObjects.erase(it);
            single.call(object, single.userData);
            if (single.cleanup != nullptr && single.userData != nullptr)
                single.cleanup(single.userData);
        }
        it = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

void DelayedCallManager::RemoveAllCalls()
{
    // Clean-ups run from a copy so that one that schedules or cancels sees a consistent set.
    Container calls;
    calls.swap(m_CallObjects);
    m_NextIterator = m_CallObjects.end();
    for (const DelayedCallRecord& record : calls)
    {
        if (record.cleanup != nullptr && record.userData != nullptr)
            record.cleanup(record.userData);
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(DelayedCallManager)

void DelayedCallManager::RegisterClassCallbacks()
{
    ClassRegistration<DelayedCallManager>::RegisterClassCallbacks();
}

DelayedCallManager* GetDelayedCallManagerIfExists()
{
    return static_cast<DelayedCallManager*>(GetGlobalManagerIfExists(kDelayedCallManagerSlot));
}

DelayedCallManager& GetDelayedCallManager()
{
    Object* manager = GetGlobalManager(kDelayedCallManagerSlot);
    assert(manager != nullptr);
    return *static_cast<DelayedCallManager*>(manager);
}
