#pragma once

#include <string>

// The engine's persistent preferences, kept in the platform's standard user defaults.
// Keys are escaped before every access ('@' becomes '_'), so "a@b" and "a_b" name the same
// preference. Values keep their kind: an integer read finds only integers, a float read only
// floats, a string read only strings; anything else gives the caller's default.
//
// A defaults file that cannot be read is set aside as "<file>.damaged" with one warning the
// first time the preferences are used, and the preferences start from their defaults.
class PlayerPrefs
{
public:
    // Always true.
    static bool SetInt(const std::string& key, int value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool SetFloat(const std::string& key, float value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    // Writes the defaults to disk.
    static void Sync();

    static std::string MakeKey(const std::string& key);
};
