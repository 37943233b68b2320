#include "Runtime/Foundation/Utilities/PlayerPrefs.h"

#include "Kits/Host/HostUserDefaults.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace
{
// The standard defaults, checked once per defaults file: the store itself answers an
// unreadable file with an empty store and no word, so the file is read once more here to
// tell the player, and moved aside so that the next start does not trip over it again.
HostUserDefaults& Defaults()
{
    static std::mutex s_Mutex;
    static std::string s_CheckedPath;
    HostUserDefaults& defaults = HostStandardUserDefaults();
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (defaults.GetPath().empty() || defaults.GetPath() == s_CheckedPath)
        return defaults;
    s_CheckedPath = defaults.GetPath();
    HostUserDefaults probe(s_CheckedPath);
    if (probe.Load())
        return defaults;
    const std::string aside = s_CheckedPath + ".damaged";
    std::rename(s_CheckedPath.c_str(), aside.c_str());
    const std::string message =
        FormatString("Preferences file '%s' could not be read; using default preferences", s_CheckedPath.c_str());
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, 0);
    return defaults;
}
} // namespace

std::string PlayerPrefs::MakeKey(const std::string& key)
{
    std::string escaped = key;
    for (char& c : escaped)
    {
        if (c == '@')
            c = '_';
    }
    return escaped;
}

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    Defaults().SetInteger(MakeKey(key), value);
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    Defaults().SetString(MakeKey(key), value);
    return true;
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    Defaults().SetFloat(MakeKey(key), value);
    return true;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    double value = 0.0;
    if (!Defaults().GetFloat(MakeKey(key), value))
        return defaultValue;
    return static_cast<float>(value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    int64_t value = 0;
    if (!Defaults().GetInteger(MakeKey(key), value))
        return defaultValue;
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    if (!Defaults().GetString(MakeKey(key), value))
        return defaultValue;
    return value;
}

void PlayerPrefs::Sync()
{
    Defaults().Synchronize();
}
