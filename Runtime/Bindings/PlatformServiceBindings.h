#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// KestoEngine.TouchScreenKeyboard over the shell's keyboard bridge, and KestoEngine.Ping over
// the networking module's ping records.
void RegisterPlatformServiceBindings();

// The keyboard record: what the script opened it with and what the user has done since.
struct KeyboardRecord
{
    std::string text;
    std::string placeholder;
    int32_t keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
};

// The shell's keyboard: the record it shows (null while hidden) and the hide-input flag.
struct KeyboardBridgeState
{
    KeyboardRecord* shown = nullptr;
    bool hideInput = false;
};
KeyboardBridgeState& GetKeyboardBridgeState();
// Closes the shown keyboard as its done key would: no longer active, done. Registering the
// bindings installs it for level activation, which hides the keyboard before a level changes.
void HideOnScreenKeyboard();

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
