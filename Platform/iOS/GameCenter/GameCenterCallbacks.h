#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>
#include <functional>

// Calls into the managed Game Center class by method name. Answers that must wait (the
// platform's completions) sit in a first-in first-out queue that the player loop empties at
// the end of each frame, one entry per frame.

// The argument value that means "call without argument".
constexpr int32_t kGameCenterNoArgument = -1000;

class ScriptingInvocation;

// Calls GameCenterPlatform's static method (or the owner's method when an owner is given) with
// the arguments the filler adds, on any thread (attached for the call); a managed exception is
// logged and the call answers nothing.
void InvokeGameCenterCallback(const char* methodName, const std::function<void(ScriptingInvocation&)>& addArguments,
                              ScriptingObject owner = nullptr);
void InvokeGameCenterCallback(const char* methodName, int32_t argument = kGameCenterNoArgument);
// Any thread. The name must be static text.
void QueueGameCenterCallback(const char* methodName, int32_t argument = kGameCenterNoArgument);
size_t GetQueuedGameCenterCallbackCount();

// The framework's completions may come on any thread; what they do touches engine objects and
// scripts, so it runs on the main thread at the next Game Center step.
void RunGameCenterCompletionOnMainThread(std::function<void()> work);

// The player loop's step: the completions that arrived, then the oldest queued callback.
void RunGameCenterCallbacks();
// Drops what waits (tests).
void ClearGameCenterCallbacks();
