#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// KestoEngine.TouchScreenKeyboard over the engine's OnScreenKeyboard (which level activation
// also hides before a level changes), and KestoEngine.Ping over
// the networking module's ping records.
void RegisterPlatformServiceBindings();

// The networking module's ping record, shared with its worker; the last Release destroys it.
// `time` (milliseconds) stays -1 until the worker finishes.
struct PingRecord
{
    std::mutex mutex;
    int32_t referenceCount = 1;
    std::string address;
    int32_t time = -1;
    bool done = false;

    void Retain();
    void Release();
    // The worker's answer: done, with the round trip in milliseconds (-1 when it failed).
    void Complete(int32_t milliseconds);
};

// The seam to the networking module: called with every new ping record, which the module
// retains for its worker and completes when the answer comes. Until a module installs one,
// pings never finish (isDone stays false, time -1). Null restores that.
using PingStarter = void (*)(PingRecord& record);
void SetPingStarter(PingStarter starter);
PingStarter GetPingStarter();
