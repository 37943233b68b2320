#pragma once

#include "Runtime/Foundation/Log/LogSink.h"

#include <string>

// KestoEngine.Application, SystemInfo and Profiler: level loading, paths, the platform's facts,
// the user-authorization reply and the bridge from the engine log to the script's log callback.
void RegisterApplicationBindings();
// SystemInfo and Profiler; part of RegisterApplicationBindings.
void RegisterSystemInfoBindings();

// The runtime platform number this player reports (the iPhone player).
inline constexpr int kRuntimePlatformIPhonePlayer = 8;

// What the log sink calls while a script log callback is defined: hands the entry to the
// managed Application.CallLogCallback. Does nothing while no MonoManager exists.
void ScriptLogCallbackBridge(const std::string& message, const std::string& stackTrace, LogType type);
