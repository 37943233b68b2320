#include "Runtime/Foundation/Utilities/PlayerPrefs.h"

#include "Kits/Host/HostUserDefaults.h"

#include <cstdint>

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
    HostStandardUserDefaults().SetInteger(MakeKey(key), value);
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    HostStandardUserDefaults().SetString(MakeKey(key), value);
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    int64_t value = 0;
    if (!HostStandardUserDefaults().GetInteger(MakeKey(key), value))
        return defaultValue;
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    if (!HostStandardUserDefaults().GetString(MakeKey(key), value))
        return defaultValue;
    return value;
}

void PlayerPrefs::Sync()
{
    HostStandardUserDefaults().Synchronize();
}
