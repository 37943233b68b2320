#include "Runtime/Foundation/Utilities/BoolPreference.h"

#include "Runtime/Foundation/Utilities/PlayerPrefs.h"

bool GetBoolPreference(const std::string& key, bool defaultValue)
{
    const std::string value = PlayerPrefs::GetString(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPreference(const std::string& key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}
