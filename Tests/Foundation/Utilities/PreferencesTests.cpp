#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostUserDefaults.h"
#include "Runtime/Foundation/Utilities/BoolPreference.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace
{
// Preferences of one test live in a data folder of their own.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetHostUserDataFolder(m_Folder.Path()); }
    void TearDown() override { SetHostUserDataFolder(""); }

    TemporaryDirectory m_Folder;
};
} // namespace

TEST_F(PreferencesTest, ValuesKeepTheirKind)
{
    EXPECT_TRUE(PlayerPrefs::SetInt("count", -5));
    EXPECT_EQ(PlayerPrefs::GetInt("count", 7), -5);
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");

    EXPECT_TRUE(PlayerPrefs::SetString("text", "12"));
    EXPECT_EQ(PlayerPrefs::GetInt("text", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "12");

    HostStandardUserDefaults().SetFloat("double", 2.0);
    EXPECT_EQ(PlayerPrefs::GetInt("double", 4), 4);
    HostStandardUserDefaults().SetInteger("wide", 0x100000005LL);
    EXPECT_EQ(PlayerPrefs::GetInt("wide", 0), 5);
}

TEST_F(PreferencesTest, AtSignsAndUnderscoresNameTheSameKey)
{
    PlayerPrefs::SetString("user@@host", "one");
    EXPECT_EQ(PlayerPrefs::GetString("user__host"), "one");
    PlayerPrefs::SetString("user_@host", "two");
    EXPECT_EQ(PlayerPrefs::GetString("user@@host"), "two");
    EXPECT_EQ(PlayerPrefs::MakeKey("@a@"), "_a_");
}

TEST_F(PreferencesTest, SyncWritesTheDefaultsFile)
{
    PlayerPrefs::SetInt("KestoGraphicsQuality", 3);
    PlayerPrefs::Sync();
    HostUserDefaults reread(m_Folder / "UserDefaults.json");
    ASSERT_TRUE(reread.Load());
    int64_t value = 0;
    EXPECT_TRUE(reread.GetInteger("KestoGraphicsQuality", value));
    EXPECT_EQ(value, 3);
}

TEST_F(PreferencesTest, BoolPreferencesReadOnlyExactYesAndNo)
{
    EXPECT_TRUE(GetBoolPreference("missing", true));
    EXPECT_FALSE(GetBoolPreference("missing", false));

    SetBoolPreference("StatsDone", true);
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone"), "yes");
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));
    SetBoolPreference("StatsDone", false);
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone"), "no");
    EXPECT_FALSE(GetBoolPreference("StatsDone", true));

    for (const char* other : {"YES", "No", "", "1"})
    {
        PlayerPrefs::SetString("flag", other);
        EXPECT_TRUE(GetBoolPreference("flag", true)) << other;
        EXPECT_FALSE(GetBoolPreference("flag", false)) << other;
    }
    PlayerPrefs::SetInt("flag", 1);
    EXPECT_TRUE(GetBoolPreference("flag", true));
}
