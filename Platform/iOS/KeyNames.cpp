#include "Platform/iOS/KeyNames.h"

#include "Runtime/Foundation/Log/FormatString.h"

#include <functional>
#include <map>

namespace
{
struct NamedKey
{
    int32_t code;
    const char* name;
};

// The keys whose names follow no rule, in ascending code order.
constexpr NamedKey kSingleNames[] = {
    {8, "backspace"},     {9, "tab"},         {12, "clear"},         {13, "return"},       {19, "pause"},
    {27, "escape"},       {32, "space"},      {127, "delete"},       {266, "[.]"},         {267, "[/]"},
    {268, "[*]"},         {269, "[-]"},       {270, "[+]"},          {271, "enter"},       {272, "equals"},
    {273, "up"},          {274, "down"},      {275, "right"},        {276, "left"},        {277, "insert"},
    {278, "home"},        {279, "end"},       {280, "page up"},      {281, "page down"},   {300, "numlock"},
    {301, "caps lock"},   {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"},
    {306, "left ctrl"},   {307, "right alt"}, {308, "left alt"},     {309, "right cmd"},   {310, "left cmd"},
    {311, "left super"},  {312, "right super"}, {313, "alt gr"},     {314, "compose"},     {315, "help"},
    {316, "print screen"}, {317, "sys req"},  {318, "break"},        {319, "menu"},        {320, "power"},
    {321, "euro"},        {322, "undo"},
};

using CodeToName = std::map<int32_t, std::string>;
// Transparent, so a lookup by a view of the name allocates nothing.
using NameToCode = std::map<std::string, int32_t, std::less<>>;

CodeToName* g_CodeToName = nullptr;
NameToCode* g_NameToCode = nullptr;

bool IsCharacterKey(int32_t code)
{
    return (code >= 33 && code <= 36) || (code >= 38 && code <= 64) || (code >= 91 && code <= 122);
}
} // namespace

void BuildKeyNameTables()
{
    if (g_CodeToName != nullptr)
        return;
    g_CodeToName = new CodeToName();
    g_NameToCode = new NameToCode();
    CodeToName& names = *g_CodeToName;

    for (int32_t code = 33; code <= 122; ++code)
    {
        if (IsCharacterKey(code))
            names[code] = std::string(1, static_cast<char>(code));
    }
    for (const NamedKey& key : kSingleNames)
        names[key.code] = key.name;
    for (int32_t n = 0; n < 96; ++n)
        names[160 + n] = FormatString("world %d", n);
    for (int32_t digit = 0; digit < 10; ++digit)
        names[256 + digit] = FormatString("[%d]", digit);
    for (int32_t f = 1; f <= 15; ++f)
        names[281 + f] = FormatString("f%d", f);
    for (int32_t button = 0; button < 7; ++button)
        names[kMouseButtonKeyCode + button] = FormatString("mouse %d", button);
    for (int32_t joystick = 0; joystick <= 11; ++joystick)
    {
        for (int32_t button = 0; button < kJoystickButtonsPerJoystick; ++button)
        {
            const int32_t code = kJoystickButtonKeyCode + kJoystickButtonsPerJoystick * joystick + button;
            names[code] = joystick == 0 ? FormatString("joystick button %d", button)
                                        : FormatString("joystick %d button %d", joystick, button);
        }
    }

    g_NameToCode->clear();
    for (const auto& [code, name] : names)
        (*g_NameToCode)[name] = code;
}

void FreeKeyNameTables()
{
    delete g_CodeToName;
    delete g_NameToCode;
    g_CodeToName = nullptr;
    g_NameToCode = nullptr;
}

int32_t KeyCodeFromName(std::string_view name)
{
    if (g_NameToCode == nullptr)
        return 0;
    const auto found = g_NameToCode->find(name);
    return found != g_NameToCode->end() ? found->second : 0;
}

std::string KeyNameFromCode(int32_t code)
{
    if (g_CodeToName == nullptr)
        return std::string();
    const auto found = g_CodeToName->find(code);
    return found != g_CodeToName->end() ? found->second : std::string();
}
