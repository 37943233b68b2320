#pragma once

#include <string>
#include <vector>

// Opening addresses with the desktop's opener. Only http, https and mailto addresses that are
// well formed are opened; the opener is started with an argument vector, never through a
// shell, so no character of the address is interpreted by anything but the opener.

// Starts a program with the argument vector (argv[0] is looked up on PATH) and does not wait
// for it; true when it was started.
using HostSpawnFunction = bool (*)(const std::vector<std::string>& arguments);

// Null restores the default, which uses posix_spawnp.
void SetHostSpawnFunction(HostSpawnFunction function);
// Whether a replacement of the default is in place.
bool IsHostSpawnFunctionInstalled();

// The program the desktop opens addresses with.
constexpr const char* kHostURLOpenerProgram = "xdg-open";

// Whether the text is a URL at all: a scheme (a letter, then letters, digits, '+', '-' or
// '.') and ':', then only printable ASCII without spaces, quotes, angle brackets, backslashes
// or braces, every '%' followed by two hexadecimal digits.
bool HostIsWellFormedURL(const std::string& url);

// Whether the desktop opener is started for it: a well-formed URL of scheme http or https
// with "//" and a host, or of scheme mailto with a recipient.
bool HostIsOpenableURL(const std::string& url);

// A malformed text does nothing and gives false. Otherwise the address is recorded and, when
// windowed and openable, the opener is started with it; true when the opener was started.
bool HostOpenURL(const std::string& url, bool windowed);

// Every well-formed address handed to HostOpenURL, oldest first.
const std::vector<std::string>& HostOpenURLHistory();
void HostClearOpenURLHistory();
