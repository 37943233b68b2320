#include "Platform/iOS/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(KeyNames, NamesAndCodesTranslateBothWays)
{
    struct Case
    {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {8, "backspace"},     {13, "return"},       {27, "escape"},        {32, "space"},
        {33, "!"},            {47, "/"},            {48, "0"},             {58, ":"},
        {64, "@"},            {91, "["},            {95, "_"},             {97, "a"},
        {122, "z"},           {127, "delete"},      {160, "world 0"},      {255, "world 95"},
        {256, "[0]"},         {265, "[9]"},         {266, "[.]"},          {270, "[+]"},
        {271, "enter"},       {273, "up"},          {276, "left"},         {281, "page down"},
        {282, "f1"},          {296, "f15"},         {301, "caps lock"},    {306, "left ctrl"},
        {310, "left cmd"},    {313, "alt gr"},      {322, "undo"},         {323, "mouse 0"},
        {324, "mouse 1"},     {329, "mouse 6"},     {330, "joystick button 0"}, {349, "joystick button 19"},
        {350, "joystick 1 button 0"}, {375, "joystick 2 button 5"}, {569, "joystick 11 button 19"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
        EXPECT_EQ(KeyNameFromCode(c.code), c.name) << c.code;
    }
}

TEST(KeyNames, UnnamedCodesAndUnknownNamesGiveNothing)
{
    for (const int32_t code : {0, 1, 37, 65, 90, 128, 159, 297, 299, 570, -1, 100000})
        EXPECT_EQ(KeyNameFromCode(code), "") << code;
    // Exact matches only: no upper case, no trimming, no missing blank.
    for (const char* name : {"", "A", "Space", " space", "space ", "leftctrl", "joystick 12 button 0",
                             "joystick button 20", "mouse 7", "f16"})
        EXPECT_EQ(KeyCodeFromName(name), 0) << '"' << name << '"';
    EXPECT_EQ(KeyCodeFromName(std::string("space\0", 6)), 0);
}

TEST(KeyNames, TheTablesHoldEveryNameOnceAndABuildAgainChangesNothing)
{
    std::set<std::string> names;
    int32_t named = 0;
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
    {
        const std::string name = KeyNameFromCode(code);
        if (name.empty())
            continue;
        ++named;
        names.insert(name);
        EXPECT_EQ(KeyCodeFromName(name), code) << name;
    }
    EXPECT_EQ(named, 478);
    EXPECT_EQ(names.size(), 478u);

    BuildKeyNameTables();
    EXPECT_EQ(KeyCodeFromName("joystick 11 button 19"), 569);
    EXPECT_EQ(KeyNameFromCode(271), "enter");
}
