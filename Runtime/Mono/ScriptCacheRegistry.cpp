#include "Runtime/Mono/ScriptCacheRegistry.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"

ScriptCacheRegistryLock::ScriptCacheRegistryLock()
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    m_Mutex = manager != nullptr ? &manager->GetScriptCacheMutex() : nullptr;
    if (m_Mutex != nullptr)
        m_Mutex->lock();
}

ScriptCacheRegistryLock::~ScriptCacheRegistryLock()
{
    if (m_Mutex != nullptr)
        m_Mutex->unlock();
}

MonoScriptCache* ScriptingManager::FindScriptCache(uint32_t key)
{
    std::lock_guard<std::recursive_mutex> lock(m_ScriptCacheMutex);
    auto found = m_ScriptCaches.find(key);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    std::lock_guard<std::recursive_mutex> lock(m_ScriptCacheMutex);
    m_ScriptCaches.emplace(cache->keyHash, cache);
}

void ScriptingManager::ReleaseScriptCacheEntry(uint32_t key)
{
    std::lock_guard<std::recursive_mutex> lock(m_ScriptCacheMutex);
    auto found = m_ScriptCaches.find(key);
    if (found == m_ScriptCaches.end() || found->second->refCount.load() >= 2)
        return;
    MonoScriptCache* cache = found->second;
    m_ScriptCaches.erase(found);
    MonoScriptCache::Release(cache);
}

MonoScriptCache* FindScriptCache(uint32_t keyHash)
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr ? manager->FindScriptCache(keyHash) : nullptr;
}

void RegisterScriptCache(MonoScriptCache* cache)
{
    if (MonoManager* manager = MonoManagerSingletonIfExists())
        manager->RegisterScriptCache(cache);
}

void ReleaseScriptCacheEntry(uint32_t keyHash)
{
    if (MonoManager* manager = MonoManagerSingletonIfExists())
        manager->ReleaseScriptCacheEntry(keyHash);
}

size_t GetScriptCacheCount()
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(manager->GetScriptCacheMutex());
    return manager->GetScriptCaches().size();
}
