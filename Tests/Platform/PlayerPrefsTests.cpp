#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostUserDefaults.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace
{
constexpr const char* kChildFolderVariable = "KESTO_TEST_PREFERENCES_FOLDER";

bool FileExists(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0;
}

// Runs this test program again with only the named case, the preferences folder passed in the
// environment; answers the child's exit status.
int RunChildCase(const char* testName, const std::string& folder)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return -1;
    const std::string filter = std::string("--gtest_filter=") + testName;
    const std::string variable = std::string(kChildFolderVariable) + "=" + folder;
    char* arguments[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    char* childEnvironment[66] = {};
    int count = 0;
    for (char** entry = environ; *entry != nullptr && count < 63; ++entry)
        childEnvironment[count++] = *entry;
    childEnvironment[count++] = const_cast<char*>(variable.c_str());
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, arguments, childEnvironment) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Preferences of one test live in a data folder of their own.
class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override { SetHostUserDataFolder(m_Folder.Path()); }
    void TearDown() override { SetHostUserDataFolder(""); }

    TemporaryDirectory m_Folder;
};
} // namespace

// The first run of the program: stores one value of each kind and ends, as a player does at
// shutdown, with a sync. Runs only as the child of PreferencesSurviveARestart.
TEST(PlayerPrefsChild, WritesOneValueOfEachKind)
{
    const char* folder = std::getenv(kChildFolderVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "runs only as the child of PreferencesSurviveARestart";
    SetHostUserDataFolder(folder);
    PlayerPrefs::SetInt("player@level", -5);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "K\xC3\xA9sto");
    PlayerPrefs::SetInt("number as int", 12);
    PlayerPrefs::SetFloat("number as float", 12.0f);
    PlayerPrefs::SetString("number as string", "12");
    PlayerPrefs::Sync();
}

TEST_F(PlayerPrefsTest, PreferencesSurviveARestart)
{
    // The data folder of this process moves away from the child's until it has written.
    SetHostUserDataFolder("");
    ASSERT_EQ(RunChildCase("PlayerPrefsChild.WritesOneValueOfEachKind", m_Folder.Path()), 0);
    ASSERT_TRUE(FileExists(m_Folder / "UserDefaults.json"));
    SetHostUserDataFolder(m_Folder.Path());

    EXPECT_EQ(PlayerPrefs::GetInt("player_level", 0), -5);
    EXPECT_EQ(PlayerPrefs::GetInt("player@level", 0), -5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume", 0.0f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "K\xC3\xA9sto");

    // Each kind answers only its own reader.
    EXPECT_EQ(PlayerPrefs::GetInt("number as int", 3), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("number as int", 3.0f), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetString("number as int", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("number as float", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("number as float", 3.0f), 12.0f);
    EXPECT_EQ(PlayerPrefs::GetString("number as float", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("number as string", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("number as string", 3.0f), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetString("number as string", "none"), "12");
}

TEST_F(PlayerPrefsTest, EveryAtSignBecomesAnUnderscore)
{
    EXPECT_EQ(PlayerPrefs::MakeKey("@@a@b_"), "__a_b_");
    PlayerPrefs::SetFloat("speed@@max", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed__max", 0.0f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed_@max", 0.0f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("speedmax", 1.0f), 1.0f);
}

TEST(PlayerPrefsDamagedFile, IsReplacedByDefaultsWithOneWarning)
{
    for (const std::string& damaged : {std::string("{\"a\": {\"type\": \"integer\", \"value\": 1"), std::string("[1, 2]"),
                                      std::string("\x00\xff\xfe garbage", 12)})
    {
        TemporaryDirectory folder;
        folder.WriteFile("UserDefaults.json", damaged);
        {
            ConsoleCapture capture;
            SetHostUserDataFolder(folder.Path());
            EXPECT_EQ(PlayerPrefs::GetInt("anything", 7), 7);
            EXPECT_EQ(PlayerPrefs::GetString("anything", "default"), "default");
            PlayerPrefs::SetInt("after", 1);
            ASSERT_EQ(capture.Prints().size(), 1u) << capture.Text();
            EXPECT_EQ(capture.Prints()[0].level, ConsoleLevel::Warning);
            EXPECT_TRUE(capture.Contains("could not be read")) << capture.Text();
        }
        // The damaged file is kept aside and a sound one takes its place at the next sync.
        EXPECT_TRUE(FileExists(folder / "UserDefaults.json.damaged"));
        PlayerPrefs::Sync();
        HostUserDefaults reread(folder / "UserDefaults.json");
        EXPECT_TRUE(reread.Load());
        int64_t value = 0;
        EXPECT_TRUE(reread.GetInteger("after", value));
        SetHostUserDataFolder("");
    }
}
