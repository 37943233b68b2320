#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names of key codes ("left ctrl", "mouse 0", "joystick 2 button 5") that input axes use in
// stored settings, and their codes. Code 0 is "no key" and has no name; the highest code is
// that of joystick 11 button 19.

constexpr int32_t kKeyCodeCount = 570;
constexpr int32_t kMouseButtonKeyCode = 323;
constexpr int32_t kJoystickButtonKeyCode = 330;
constexpr int32_t kJoystickButtonsPerJoystick = 20;

// Fills both tables the first time; later calls leave them as they are.
void BuildKeyNameTables();
// Frees both tables; lookups then answer 0 and the empty string until they are built again.
void FreeKeyNameTables();

// Exact match, byte for byte; 0 for an unknown or empty name and before the tables exist.
int32_t KeyCodeFromName(std::string_view name);
// Empty for a code without a name.
std::string KeyNameFromCode(int32_t code);
