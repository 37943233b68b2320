// The achievements as a player meets them in the built game, played through the shell with
// scripted input and the services' scripted answers, on a save that holds two earned and
// unreported achievements: once the splash has gone, a tap on the start panel's achievements
// button opens the sign-in panel in its place (its frame matches the golden picture), a tap on yes
// signs in and leads back to the start panel, both achievements are reported 4 s later and the
// save written at quit holds both confirmed. The next run, on the same
// user data, signs in by itself at the start.
#include "Game/Shell/AchievementTable.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Kits/Services/ServiceSettings.h"
#include "Tests/Sample/ScriptedServicesRun.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AchievementsRunTests
{
namespace
{
constexpr const char* kFolderVariable = "KESTO_ACHIEVEMENTS_RUN_FOLDER";
constexpr double kFrameSeconds = 0.1;
// Earned while signed out: "Harmony" and "Gems Master".
constexpr int kEarned[2] = {9, 26};

// Once the splash has gone, the start panel's achievements button, then the sign-in panel's yes.
constexpr const char* kInput = "wait object UI Root/StartPanel(Clone)/Achievements Button within 100\n"
                               "2 tap UI Root/StartPanel(Clone)/Achievements Button\n"
                               "wait object UI Root/Achievements Popup/popup bg/Yes within 10\n"
                               "6 tap UI Root/Achievements Popup/popup bg/Yes\n";
// At 0.1 s a frame the splash turns once a frame for its 0.8 s and fades in ten more: the sign-in
// panel is drawn in the frames before the tap on yes.
constexpr int kPanelFrame = 27;

std::vector<int32_t> SavedFlags(const std::string& folder)
{
    PrefsStore store(folder + "/user/Documents", [](PrefsStore::Severity, const std::string&) {});
    return store.GetIntArray("AchievementRefBools", {});
}
} // namespace

TEST(AchievementsRun, TheSignInPanelSignsInAndTheEarnedAchievementsAreReportedAndConfirmed)
{
    TemporaryDirectory own;
    const char* parentFolder = std::getenv(kFolderVariable);
    const std::string folder = parentFolder != nullptr ? parentFolder : own.Path();
    if (parentFolder == nullptr)
    {
        const std::string command = GameBuildCommand(folder);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ofstream(folder + "/Game/" + Kits::ServiceSettings::kFileName) << "{\"mode\": \"scripted\"}\n";
        std::ofstream(folder + "/input.txt") << kInput;
        std::filesystem::create_directories(folder + "/user/Documents");
        PrefsStore save(folder + "/user/Documents", [](PrefsStore::Severity, const std::string&) {});
        std::vector<int32_t> flags(Game::kAchievementCount, 0);
        for (int index : kEarned)
            flags[static_cast<size_t>(index)] = Game::kAchievementEarned;
        save.SetIntArray("AchievementRefBools", flags);
        save.Flush();
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv(kFolderVariable, folder.c_str(), 1);
    const std::string panelFile = folder + "/sign-in.png";
    EXPECT_EXIT(RunGameOnUserFolder(folder,
                        {"-frames", "90", "-input", folder + "/input.txt", "-screenshot", panelFile, "-screenshotframe",
                         std::to_string(kPanelFrame)},
                        folder + "/first.txt"),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RunGameOnUserFolder(folder, {"-frames", "12"}, folder + "/second.txt"), ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);

    const std::vector<std::string> first = ReadConsoleLines(folder + "/first.txt");
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : first)
            std::printf("%s\n", line.c_str());
    // The tap on yes signs in; 4 s after the answer both earned achievements go in one frame.
    const int signIn = FrameOfServiceLine(first, "GameCenterPlugin.authenticateLocalPlayer(True)");
    const int signedIn = FrameOfServiceLine(first, "GameCenterPlugin event playerAuthenticated()");
    const int reported = FrameOfServiceLine(first, "GameCenterPlugin.reportAchievement(kestoachievement10, 100.0)");
    EXPECT_GT(signIn, kPanelFrame);
    EXPECT_GE(signedIn, signIn);
    EXPECT_EQ(FrameOfServiceLine(first, "GameCenterPlugin.reportAchievement(kestoachievement27, 100.0)"), reported);
    const double delay = (reported - signedIn) * kFrameSeconds;
    EXPECT_GT(delay, 4.0 - 1e-6);
    EXPECT_LE(delay, 4.0 + 2 * kFrameSeconds + 1e-6);
    EXPECT_EQ(CountServiceLines(first, "GameCenterPlugin.reportAchievement("), 2);
    EXPECT_EQ(CountServiceLines(first, "reportAchievementFinished() for "), 2);
    // The save written at quit holds both confirmed.
    std::vector<int32_t> expected(Game::kAchievementCount, 0);
    for (int index : kEarned)
        expected[static_cast<size_t>(index)] = Game::kAchievementConfirmed;
    EXPECT_EQ(SavedFlags(folder), expected);

    // The next start signs in by itself and has nothing left to report.
    const std::vector<std::string> second = ReadConsoleLines(folder + "/second.txt");
    EXPECT_GE(FrameOfServiceLine(second, "GameCenterPlugin event playerAuthenticated()"), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), "[GooglePlay] OnLoginSuccessEvent()"), 1);
    EXPECT_EQ(CountServiceLines(second, "GameCenterPlugin.reportAchievement("), 0);

    // The sign-in panel in place of the start panel: its frame and text box in the middle of the
    // dimmed screen, the yes and no buttons under the text.
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(panelFile, rgba, width, height)) << panelFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    const RGBAPixel background = FramePixel(rgba, width, 20, 200);
    const RGBAPixel frame = FramePixel(rgba, width, 70, 600);
    EXPECT_NE(frame, background);
    ExpectPixelNear(FramePixel(rgba, width, 679, 600), frame, 2, "the panel's right edge");
    ExpectPixelNear(FramePixel(rgba, width, 40, 600), background, 2, "left of the panel");
    const RGBAPixel inside = FramePixel(rgba, width, 375, 620);
    EXPECT_NE(inside, frame);
    // Yes goes on (green), no goes back (grey): each differs from the panel and from the other.
    const RGBAPixel yes = FramePixel(rgba, width, 235, 745);
    const RGBAPixel no = FramePixel(rgba, width, 515, 745);
    EXPECT_NE(yes, inside);
    EXPECT_NE(no, inside);
    EXPECT_NE(yes, no);
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_sign_in_panel.png", width, height, rgba);
}
} // namespace AchievementsRunTests
