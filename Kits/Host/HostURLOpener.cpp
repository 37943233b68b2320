#include "Kits/Host/HostURLOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace
{
bool SpawnDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The program ignores SIGPIPE; the opener should not inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int result = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return false;
    // Reaped in the background so that no zombie is left; the opener's status is of no use.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return true;
}

HostSpawnFunction g_Spawn = SpawnDetached;
std::vector<std::string> g_History;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool HasPrefixIgnoringCase(const std::string& text, const char* prefix)
{
    return text.size() >= std::strlen(prefix) && strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}
}

void SetHostSpawnFunction(HostSpawnFunction function)
{
    g_Spawn = function != nullptr ? function : SpawnDetached;
}

bool IsHostSpawnFunctionInstalled()
{
    return g_Spawn != SpawnDetached;
}

bool HostIsWellFormedURL(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
    {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    for (size_t i = 0; i < url.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"'<>\\^`{|}", c) != nullptr)
            return false;
        if (c == '%' && (i + 2 >= url.size() || !IsHexDigit(url[i + 1]) || !IsHexDigit(url[i + 2])))
            return false;
    }
    return true;
}

bool HostIsOpenableURL(const std::string& url)
{
    if (!HostIsWellFormedURL(url))
        return false;
    for (const char* scheme : {"http://", "https://"})
    {
        if (!HasPrefixIgnoringCase(url, scheme))
            continue;
        // A host must follow: not empty and not straight into the path, query or fragment.
        const size_t hostStart = std::strlen(scheme);
        return hostStart < url.size() && std::strchr("/?#@:", url[hostStart]) == nullptr;
    }
    if (HasPrefixIgnoringCase(url, "mailto:"))
        return url.size() > std::strlen("mailto:");
    return false;
}

bool HostOpenURL(const std::string& url, bool windowed)
{
    if (!HostIsWellFormedURL(url))
        return false;
    g_History.push_back(url);
    if (!windowed || !HostIsOpenableURL(url))
        return false;
    return g_Spawn({kHostURLOpenerProgram, url});
}

const std::vector<std::string>& HostOpenURLHistory()
{
    return g_History;
}

void HostClearOpenURLHistory()
{
    g_History.clear();
}
