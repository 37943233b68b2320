#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Host/HostDevice.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
void WriteFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

TEST(HostBundle, MissingOrBrokenInformationFileKeepsTheDefaultsWithAMessage)
{
    TemporaryDirectory folder;
    HostBundle bundle(folder.Path());
    EXPECT_EQ(bundle.LoadInfo(), HostBundleInfoStatus::Missing);
    EXPECT_NE(bundle.GetInfoMessage().find("Info.json"), std::string::npos);
    EXPECT_EQ(bundle.GetInfoString("CFBundleIdentifier"), "com.kesto.player");

    for (const char* text : {"", "[1, 2]", "{\"a\": }", "{\"UIStatusBarHidden\": false", "\"text\""})
    {
        SCOPED_TRACE(text);
        WriteFile(folder.Path() + "/Info.json", text);
        EXPECT_EQ(bundle.LoadInfo(), HostBundleInfoStatus::Invalid);
        EXPECT_FALSE(bundle.GetInfoMessage().empty());
        EXPECT_TRUE(bundle.GetInfoBool("UIStatusBarHidden", false)) << "defaults stand";
    }
}

TEST(HostBundle, FileValuesReplaceDefaultsKeyByKey)
{
    TemporaryDirectory folder;
    WriteFile(folder.Path() + "/Info.json",
              R"({"UILaunchStoryboardName": "LaunchScreen", "UIStatusBarHidden": false, "Extra": null})");
    HostBundle bundle(folder.Path());
    ASSERT_EQ(bundle.LoadInfo(), HostBundleInfoStatus::Loaded);
    EXPECT_TRUE(bundle.GetInfoMessage().empty());
    EXPECT_EQ(bundle.GetInfoString("UILaunchStoryboardName"), "LaunchScreen");
    EXPECT_FALSE(bundle.GetInfoBool("UIStatusBarHidden", true));
    EXPECT_EQ(bundle.GetInfoValue("Extra"), nullptr) << "null has no property-list value";
    ASSERT_NE(bundle.GetInfoValue("UISupportedInterfaceOrientations"), nullptr);
    EXPECT_EQ(bundle.GetInfoValue("UISupportedInterfaceOrientations")->elements.size(), 4u);
    EXPECT_EQ(bundle.GetInfoString("UIStatusBarHidden", "fallback"), "fallback") << "wrong kind";
    EXPECT_EQ(bundle.GetPathForResource("Data"), folder.Path() + "/Data");
}

TEST(HostPropertyList, ValuesEscapesAndRefusals)
{
    HostPropertyListValue value;
    std::string error;
    const std::string text =
        R"({"i": -42, "r": 2.5e1, "big": 99999999999999999999, "s": "a\"\\\/\n\u00e4\ud83d\ude00", "b": [true, false, null]})";
    ASSERT_TRUE(HostParsePropertyListJSON(text.data(), text.size(), value, error)) << error;
    EXPECT_EQ(value.Find("i")->integer, -42);
    EXPECT_DOUBLE_EQ(value.Find("r")->real, 25.0);
    EXPECT_EQ(value.Find("big")->kind, HostPropertyListValue::Kind::Real);
    EXPECT_EQ(value.Find("s")->text, "a\"\\/\n\xC3\xA4\xF0\x9F\x98\x80");
    EXPECT_EQ(value.Find("b")->elements.size(), 2u);

    // Unpaired surrogates become U+FFFD; the rest of the text is kept.
    const std::string unpaired = R"({"s": "\ud800x\udc00\ud800\u0041", "n": 1e400, "m": -1e-400})";
    ASSERT_TRUE(HostParsePropertyListJSON(unpaired.data(), unpaired.size(), value, error)) << error;
    EXPECT_EQ(value.Find("s")->text, "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD" "A");
    EXPECT_TRUE(std::isinf(value.Find("n")->real) && value.Find("n")->real > 0);
    EXPECT_EQ(value.Find("m")->real, 0.0);

    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::string shallow = std::string(64, '[') + std::string(64, ']');
    struct Case
    {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {shallow, true},           {deep, false},         {"01", false},         {"1.", false},
        {"\"\\u12\"", false},      {"\"\\ud800\\u\"", false}, {"\"\\x\"", false},    {"\"a", false},
        {"{\"a\":1,}", false},     {"[1 2]", false},      {"nul", false},        {"\"\x01\"", false},
        {"null", false},           {"{} x", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HostParsePropertyListJSON(c.text.data(), c.text.size(), value, error), c.accepted);
        if (!c.accepted)
        {
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(value.members.empty());
        }
    }
}

TEST(HostPropertyList, WrittenTextReadsBackAsTheSameValues)
{
    HostPropertyListValue value = HostBundle::DefaultInfo();
    value.members["quote \" and \\ and \x01 and \xC3\xA4"] = HostPropertyListValue::MakeString("line\nbreak\ttab");
    value.members["whole real"].kind = HostPropertyListValue::Kind::Real;
    value.members["whole real"].real = 3.0;
    value.members["small real"].kind = HostPropertyListValue::Kind::Real;
    value.members["small real"].real = -1.25e-300;
    value.members["integer"] = HostPropertyListValue::MakeInteger(INT64_MIN);
    value.members["empty"] = HostPropertyListValue();
    value.members["nested"].kind = HostPropertyListValue::Kind::Array;
    value.members["nested"].elements = {HostPropertyListValue(), HostPropertyListValue::MakeBoolean(false)};
    value.members["nested"].elements.push_back(value.members["nested"]);

    const std::string text = HostWritePropertyListJSON(value);
    HostPropertyListValue read;
    std::string error;
    ASSERT_TRUE(HostParsePropertyListJSON(text.data(), text.size(), read, error)) << error << "\n" << text;
    EXPECT_EQ(HostWritePropertyListJSON(read), text);
    EXPECT_EQ(read.Find("whole real")->kind, HostPropertyListValue::Kind::Real);
    EXPECT_EQ(read.Find("small real")->real, -1.25e-300);
    EXPECT_EQ(read.Find("integer")->integer, INT64_MIN);
    EXPECT_EQ(read.Find("quote \" and \\ and \x01 and \xC3\xA4")->text, "line\nbreak\ttab");
    EXPECT_EQ(read.Find("nested")->elements.size(), 3u);

    // A number JSON cannot hold is dropped, not written as text the reader refuses.
    HostPropertyListValue infinite;
    infinite.members["n"].kind = HostPropertyListValue::Kind::Real;
    infinite.members["n"].real = INFINITY;
    const std::string dropped = HostWritePropertyListJSON(infinite);
    ASSERT_TRUE(HostParsePropertyListJSON(dropped.data(), dropped.size(), read, error)) << error;
    EXPECT_EQ(read.Find("n"), nullptr);
}

TEST(HostDevice, ScreenDescriptionsAndLocaleLanguages)
{
    struct ScreenCase
    {
        const char* text;
        bool accepted;
        int width;
        int height;
        float scale;
    };
    const ScreenCase screens[] = {
        {"640x1136", true, 640, 1136, 1.0f}, {"1536x2048@2", true, 1536, 2048, 2.0f}, {"750x1334@1.5", true, 750, 1334, 1.5f},
        {"0x100", false, 0, 0, 0},           {"100x", false, 0, 0, 0},                {"x100", false, 0, 0, 0},
        {"100x100@", false, 0, 0, 0},        {"100x100@-2", false, 0, 0, 0},          {"99999x10", false, 0, 0, 0},
        {"10.5x10", false, 0, 0, 0},         {"-5x10", false, 0, 0, 0},               {"100x100@2x", false, 0, 0, 0},
    };
    for (const ScreenCase& c : screens)
    {
        SCOPED_TRACE(c.text);
        HostDeviceDescription device;
        device.screenWidth = 7;
        EXPECT_EQ(HostParseScreenDescription(c.text, device), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(device.screenWidth, c.width);
            EXPECT_EQ(device.screenHeight, c.height);
            EXPECT_FLOAT_EQ(device.screenScale, c.scale);
        }
        else
            EXPECT_EQ(device.screenWidth, 7) << "untouched";
    }

    EXPECT_EQ(HostLanguagesFromLocale("pt_BR.UTF-8:en"), (std::vector<std::string>{"pt-BR", "en"}));
    EXPECT_EQ(HostLanguagesFromLocale("de_DE@euro"), (std::vector<std::string>{"de-DE"}));
    EXPECT_TRUE(HostLanguagesFromLocale("C.UTF-8").empty());
    EXPECT_TRUE(HostLanguagesFromLocale("POSIX").empty());
}

TEST(HostDevice, SetDescriptionReplacesTheDefaultUntilReset)
{
    HostDeviceDescription ipad;
    ipad.modelIdentifier = "iPad4,4";
    ipad.idiom = HostDeviceIdiom::Pad;
    SetHostDeviceDescription(ipad);
    EXPECT_EQ(HostCurrentDevice().modelIdentifier, "iPad4,4");
    EXPECT_EQ(HostCurrentDevice().idiom, HostDeviceIdiom::Pad);
    ResetHostDeviceDescription();
    EXPECT_EQ(HostCurrentDevice().modelIdentifier, "iPhone7,2");
    // A vendor identifier is UUID text of 36 characters.
    EXPECT_EQ(HostCurrentDevice().vendorIdentifier.size(), 36u);
}
}
