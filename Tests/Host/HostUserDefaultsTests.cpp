#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostUserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
class HostUserDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kesto-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        SetHostUserDataFolder("");
        std::system(("rm -rf '" + m_Folder + "'").c_str());
    }
    std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_Folder;
};
} // namespace

TEST_F(HostUserDefaultsTest, ValuesKeepTheirTypeAcrossTheFile)
{
    const std::string path = m_Folder + "/nested/UserDefaults.json";
    {
        HostUserDefaults defaults(path);
        EXPECT_TRUE(defaults.Load()); // missing file: empty store
        defaults.SetInteger("count", -5);
        defaults.SetInteger("big", 1LL << 40);
        defaults.SetFloat("volume", 0.25);
        defaults.SetFloat("whole", 3.0);
        defaults.SetFloat("broken", NAN);
        defaults.SetFloat("negative zero", -0.0);
        defaults.SetString("name", "quote\" back\\ nl\n tab\t \x01 caf\xc3\xa9");
        defaults.SetString("number text", "12");
        ASSERT_TRUE(defaults.Synchronize());
    }
    HostUserDefaults loaded(path);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetCount(), 8u);

    int64_t integer = 0;
    double number = 0;
    std::string text;
    EXPECT_TRUE(loaded.GetInteger("count", integer));
    EXPECT_EQ(integer, -5);
    EXPECT_TRUE(loaded.GetInteger("big", integer));
    EXPECT_EQ(integer, 1LL << 40);
    EXPECT_TRUE(loaded.GetFloat("volume", number));
    EXPECT_EQ(number, 0.25);
    // A float with no fraction is still a float, not an integer.
    EXPECT_FALSE(loaded.GetInteger("whole", integer));
    EXPECT_TRUE(loaded.GetFloat("whole", number));
    EXPECT_EQ(number, 3.0);
    EXPECT_TRUE(loaded.GetFloat("broken", number));
    EXPECT_TRUE(std::isnan(number));
    EXPECT_TRUE(loaded.GetFloat("negative zero", number));
    EXPECT_TRUE(number == 0.0 && std::signbit(number));
    EXPECT_TRUE(loaded.GetString("name", text));
    EXPECT_EQ(text, "quote\" back\\ nl\n tab\t \x01 caf\xc3\xa9");
    // A string of digits is not an integer.
    integer = 99;
    EXPECT_FALSE(loaded.GetInteger("number text", integer));
    EXPECT_EQ(integer, 99);
    EXPECT_FALSE(loaded.GetString("count", text));
}

TEST_F(HostUserDefaultsTest, SynchronizeWritesOnlyWhenChanged)
{
    const std::string path = m_Folder + "/UserDefaults.json";
    HostUserDefaults defaults(path);
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
    defaults.SetString("a", "b");
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_NE(ReadText(path).find("\"a\": {\"type\": \"string\", \"value\": \"b\"}"), std::string::npos);
    defaults.RemoveKey("a");
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(ReadText(path), "{}\n");
}

TEST(HostUserDefaultsParse, AcceptsOnlyAnObjectAndSkipsMalformedMembers)
{
    HostUserDefaults defaults("");
    const std::string text = R"({
        "i": {"type": "integer", "value": 7},
        "f": {"value": 1e400, "type": "float"},
        "g": {"type": "float", "value": "-inf"},
        "s": {"type": "string", "value": "\u00e9\ud83d\ude00\ud800"},
        "wrongKind": {"type": "integer", "value": 1.5},
        "unknownType": {"type": "date", "value": 1},
        "notObject": [1, 2, {"deep": null}],
        "missingValue": {"type": "string"}
    })";
    ASSERT_TRUE(defaults.ParseText(text.data(), text.size()));
    EXPECT_EQ(defaults.GetCount(), 4u);
    double number = 0;
    EXPECT_TRUE(defaults.GetFloat("f", number));
    EXPECT_TRUE(std::isinf(number) && number > 0);
    EXPECT_TRUE(defaults.GetFloat("g", number));
    EXPECT_TRUE(std::isinf(number) && number < 0);
    std::string s;
    EXPECT_TRUE(defaults.GetString("s", s));
    EXPECT_EQ(s, "\xc3\xa9\xf0\x9f\x98\x80\xef\xbf\xbd");

    const char* invalid[] = {"", "[]", "7", "{", "{\"a\":}", "{\"a\":1,}", "{} x", "{\"a\":\"\x01\"}",
                             "{\"a\": 01}", "{\"a\": -}", "{\"a\": \"\\x\"}", "{\"a\": tru}"};
    for (const char* bad : invalid)
    {
        defaults.SetInteger("left", 1);
        EXPECT_FALSE(defaults.ParseText(bad, std::strlen(bad))) << bad;
        EXPECT_EQ(defaults.GetCount(), 0u) << bad;
    }
}

TEST(HostUserDefaultsParse, DeepNestingFailsWithoutExhaustingTheStack)
{
    std::string text = "{\"a\":";
    text.append(100000, '[');
    HostUserDefaults defaults("");
    EXPECT_FALSE(defaults.ParseText(text.data(), text.size()));
}

TEST_F(HostUserDefaultsTest, UnreadableOrInvalidFileGivesAnEmptyStoreAndFalse)
{
    const std::string path = m_Folder + "/UserDefaults.json";
    std::ofstream(path) << "not json";
    HostUserDefaults defaults(path);
    EXPECT_FALSE(defaults.Load());
    EXPECT_EQ(defaults.GetCount(), 0u);
    HostUserDefaults folder(m_Folder); // a directory cannot be read as a file
    EXPECT_FALSE(folder.Load());
}

TEST_F(HostUserDefaultsTest, StandardStoreFollowsTheDataFolder)
{
    SetHostUserDataFolder(m_Folder + "/one");
    HostUserDefaults& first = HostStandardUserDefaults();
    EXPECT_EQ(first.GetPath(), m_Folder + "/one/UserDefaults.json");
    first.SetString("k", "v");
    ASSERT_TRUE(first.Synchronize());

    SetHostUserDataFolder(m_Folder + "/two");
    EXPECT_FALSE(HostStandardUserDefaults().HasKey("k"));
    SetHostUserDataFolder(m_Folder + "/one");
    std::string value;
    EXPECT_TRUE(HostStandardUserDefaults().GetString("k", value));
    EXPECT_EQ(value, "v");
}
