#pragma once

#include <string>

// What the engine asks of the platform for folders, the processor count and real time.
// Thin calls into the host layer, so that engine code names the services it relies on.

// The application bundle: the folder of the running program.
std::string ApplicationBundlePath();
// The user's documents and caches folders; empty when the platform has none.
std::string DocumentsFolderPath();
std::string CachesFolderPath();
// Number of processors; 0 when the query fails.
int QueryProcessorCount();
// Seconds since the first call, on the monotonic clock.
double GetElapsedRealtimeSeconds();
