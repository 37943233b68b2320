#pragma once

#include <cstdint>

// KestoEngine.SocialPlatforms.GameCenter over the shell's Game Center layer. This shell has
// none yet, so Game Center is never usable: queries answer false or empty texts, requests do
// nothing, and the callbacks a request promises are answered false at once.
void RegisterGameCenterBindings();

// Answers that arrive after their call (from the platform's completion handlers, on any
// thread) wait in a queue for the end of a frame, which delivers the oldest one to the named
// static method of GameCenterPlatform: at most one per frame, first in first out.
constexpr int32_t kGameCenterCallbackNoArgument = -1000;
void QueueGameCenterCallback(const char* methodName, int32_t argument = kGameCenterCallbackNoArgument);
// The player loop's Game Center step; registering the bindings installs it.
void RunGameCenterCallbacks();
