#pragma once

#include <mutex>

class WebFileReader;

// The readers that still need their per-frame update. Its lock also guards every reader's
// reference count and the making of a reader's stream; it is taken before any stream's lock.
class WebFileReaderRegistry
{
public:
    static std::recursive_mutex& GetLock();
    // Both under the lock.
    static void Link(WebFileReader& reader);
    static void Unlink(WebFileReader& reader);
    static int GetCount();
    static bool Contains(const WebFileReader& reader);

    // Updates every registered reader; an update may unlink the reader it runs on.
    static void UpdateAll();
    // Shutdown: stops every registered reader, waits for the workers (lock released, since a
    // worker takes it to make its stream) and empties the list. Readers still referenced stay
    // alive, unlinked, and are destroyed by their last release.
    static void StopAll();
};

// The player loop's web-stream step.
void UpdateAllWebFileReaders();
// Start-up: the registry and the segment pool; shutdown: the readers, the pool and the retained
// decoder block.
void StartWebFileReaders();
void ShutdownWebFileReaders();
