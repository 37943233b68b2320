#pragma once

// KestoEngine.Debug's calls into the log: script messages, script exceptions and the build's
// debug flag.
void RegisterLoggingBindings();

// Where script messages say they come from: the translated Debug class.
inline constexpr const char* kScriptLogFile = "artifacts/iPhonePlayer-armv7-lintraGenerated/KestoEngineDebug";
inline constexpr int kScriptLogLine = 56;
// Log modes of script messages.
inline constexpr int kLogModeScriptLog = 0x4400;
inline constexpr int kLogModeScriptWarning = 0x4200;
inline constexpr int kLogModeScriptError = 0x4100;
