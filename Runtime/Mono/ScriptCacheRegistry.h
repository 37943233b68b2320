#pragma once

#include <cstdint>
#include <mutex>

class MonoScriptCache;
class MonoManager;

// The script manager's registry of shared script caches by key hash, reached through the
// manager in its global slot. Caches are built and released on the main thread and on the
// loading thread, so every operation holds the registry's one (recursive) lock; a build holds
// it from its lookup to its registration, so two threads building the same class meet in one
// cache. Without a manager nothing is registered and nothing is found.

class ScriptCacheRegistryLock
{
public:
    ScriptCacheRegistryLock();
    ~ScriptCacheRegistryLock();
    ScriptCacheRegistryLock(const ScriptCacheRegistryLock&) = delete;
    ScriptCacheRegistryLock& operator=(const ScriptCacheRegistryLock&) = delete;

private:
    std::recursive_mutex* m_Mutex;
};

// Null when no cache is registered under the key.
MonoScriptCache* FindScriptCache(uint32_t keyHash);
// Keeps an already registered cache.
void RegisterScriptCache(MonoScriptCache* cache);
// When only the registry holds the cache, drops the entry and the registry's reference.
void ReleaseScriptCacheEntry(uint32_t keyHash);
// The number of registered caches.
size_t GetScriptCacheCount();
