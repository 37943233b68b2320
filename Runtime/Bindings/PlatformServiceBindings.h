#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// KestoEngine.TouchScreenKeyboard over the shell's keyboard bridge, and KestoEngine.Ping's
// release of its record.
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

// The networking module's ping record, shared with its worker; the last Release destroys it.
struct PingRecord
{
    std::mutex mutex;
    int32_t referenceCount = 1;
    std::string address;
    int32_t time = -1;
    bool done = false;

    void Retain();
    void Release();
};
