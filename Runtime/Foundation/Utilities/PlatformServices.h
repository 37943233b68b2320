#pragma once

#include <string>

// What the engine asks of the platform for folders, the processor count and real time.
// Thin calls into the host layer, so that engine code names the services it relies on.

// The application bundle: the folder of the running program.
std::string ApplicationBundlePath();
// The user's documents and caches folders; empty when the platform has none.
std::string DocumentsFolderPath();
std::string CachesFolderPath();
// The user's Library folder, the base of the asset-bundle download cache; empty when the
// platform has none. Asked anew on every call.
std::string GetLibraryFolder();
// Keeps the file out of the user's backups; the system call's result (0, or -1 on failure).
int ExcludeFileFromBackup(const std::string& path);
// Number of processors; 0 when the query fails.
int QueryProcessorCount();
// Seconds since the first call, on the monotonic clock.
double GetElapsedRealtimeSeconds();
