#pragma once

#include <string>

// Yes/no values over the string preferences: stored as "yes" or "no".

// "yes" gives true, "no" false, anything else (a missing key, "YES") the default.
bool GetBoolPreference(const std::string& key, bool defaultValue);
void SetBoolPreference(const std::string& key, bool value);
