// The social glue as a player meets it in the built game, played through the shell with scripted
// input and the social client's scripted answers (the permission granted), the analytics aimed
// at the loopback recorder: a tap on the start screen's connect button logs in, the permission
// check opens the invitation (its frame matches the golden picture), a tap on its share button
// posts the app share and the bird award shows (the last frame, golden too). The save written at
// quit holds the invitation shown and the bird granted; a trip to the background sends the
// session's end to the recorder, a second run keeps the analytics identity, and no line either
// run logs holds the analytics key.
#include "Kits/Prefs/PrefsStore.h"
#include "Kits/Services/ServiceSettings.h"
#include "Tests/Sample/ScriptedServicesRun.h"
#include "Tests/Support/AnalyticsRecorder.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SocialRunTests
{
namespace
{
constexpr const char* kFolderVariable = "KESTO_SOCIAL_RUN_FOLDER";
constexpr const char* kKey = "fedcba9876543210fedcba9876543210fedcba98";

// Once the splash has gone, the start panel's connect button, then the invitation's share
// button, then a trip to the background and back.
constexpr const char* kInput = "wait object UI Root/StartPanel(Clone)/Start_FaceBookButtonHolder/Connect within 100\n"
                               "2 tap UI Root/StartPanel(Clone)/Start_FaceBookButtonHolder/Connect\n"
                               "wait object ShareAppPopup(Clone)/Buttons/YES within 30\n"
                               "18 tap ShareAppPopup(Clone)/Buttons/YES\n"
                               "28 background\n";
// At 0.1 s a frame the splash turns once a frame for its 0.8 s and fades in ten more; the
// invitation slides in after the tap on connect and stands still ten frames after it.
constexpr int kInvitationFrame = 37;

bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void ExpectNoKey(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

struct Frame
{
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    RGBAPixel At(int x, int y) const { return FramePixel(rgba, width, x, y); }
};

// A colour whose green channel leads (the buttons that go on) or whose channels are close (grey).
bool IsGreen(const RGBAPixel& pixel)
{
    return pixel[1] > pixel[0] + 40 && pixel[1] > pixel[2] + 40;
}

bool IsGrey(const RGBAPixel& pixel)
{
    return std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]}) < 30 && pixel[0] > 90;
}
} // namespace

TEST(SocialRun, TheConnectButtonLogsInTheInvitationSharesTheAppAndTheBirdIsAwarded)
{
    TemporaryDirectory own;
    const char* parentFolder = std::getenv(kFolderVariable);
    const std::string folder = parentFolder != nullptr ? parentFolder : own.Path();
    std::unique_ptr<AnalyticsRecorder> recorder;
    if (parentFolder == nullptr)
    {
        recorder = std::make_unique<AnalyticsRecorder>();
        const std::string command = GameBuildCommand(folder);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ofstream(folder + "/Game/" + Kits::ServiceSettings::kFileName)
            << R"({"mode": "scripted", "script": {"permission": "granted"}, "analytics": {"baseURL": ")"
            << recorder->BaseURL() << R"(", "apiKey": ")" << kKey << "\"}}\n";
        std::ofstream(folder + "/input.txt") << kInput;
        std::filesystem::create_directories(folder + "/user/Documents");
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv(kFolderVariable, folder.c_str(), 1);
    const std::string invitationFile = folder + "/invitation.png";
    const std::string awardFile = folder + "/award.png";
    EXPECT_EXIT(RunGameOnUserFolder(folder,
                                    {"-frames", "65", "-input", folder + "/input.txt", "-screenshot", invitationFile,
                                     "-screenshotframe", std::to_string(kInvitationFrame), "-png", awardFile},
                                    folder + "/first.txt"),
                ::testing::ExitedWithCode(0), "");
    PrefsStore firstSave(folder + "/user/Documents", [](PrefsStore::Severity, const std::string&) {});
    const std::string identity = firstSave.GetString("RandomID", "");
    EXPECT_EXIT(RunGameOnUserFolder(folder, {"-frames", "5"}, folder + "/second.txt"), ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);

    const std::vector<std::string> first = ReadConsoleLines(folder + "/first.txt");
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : first)
            std::printf("%s\n", line.c_str());
    // The tap logs in; the granted check opens the invitation and hands the analytics the user.
    const int login = FrameOfServiceLine(first, "FB.Login(publish_actions)");
    const int check = FrameOfServiceLine(first, "FB.API(/me/permissions, GET, no form)");
    EXPECT_GE(login, 20);
    EXPECT_GE(check, login);
    EXPECT_LT(check, kInvitationFrame);
    EXPECT_TRUE(Holds(first, "[KISSmetrics] SetIdentity(100000000000001) ignored: the identity stays the stored random one"));
    // The share button posts the app share once; its answer grants the bird.
    EXPECT_GT(FrameOfServiceLine(first, "FB.Feed("), kInvitationFrame);
    EXPECT_EQ(CountServiceLines(first, "FB.Feed(to=, link="), 2); // the call and its answer
    EXPECT_TRUE(Holds(first, "[Facebook] App share post sent successfully."));
    EXPECT_EQ(CountServiceLines(first, "FB.API("), 2);

    // The save at quit holds both; the second run keeps the identity of the first.
    PrefsStore save(folder + "/user/Documents", [](PrefsStore::Severity, const std::string&) {});
    EXPECT_TRUE(save.GetBool("userSharedAppInfo", false));
    EXPECT_TRUE(save.GetBool("GotTheBird", false));
    EXPECT_EQ(identity.rfind("Random_ID_", 0), 0u) << identity;
    EXPECT_EQ(save.GetString("RandomID", ""), identity);
    const std::vector<std::string> second = ReadConsoleLines(folder + "/second.txt");
    ExpectNoKey(first);
    ExpectNoKey(second);
    // The key did travel: the trip to the background sent the session's end with it, under the
    // stored identity, and the client logged only that it was sent. (A quit's own request may
    // or may not leave before the process ends.)
    EXPECT_TRUE(Holds(first, "Sending to Kiss successfully"));
    const std::vector<std::string> events = recorder->GetEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().rfind("/e?_k=***&Length+of+this+session=", 0), 0u) << events.front();
    for (const std::string& event : events)
        EXPECT_NE(event.find("&_p=" + identity + "&_n=Closed"), std::string::npos) << event;

    // The invitation over the start panel: the dimmed screen, the frame in the middle with the
    // share mark, the green share button on the left and the grey close button on the right.
    Frame invitation;
    ASSERT_TRUE(ReadFramePNG(invitationFile, invitation.rgba, invitation.width, invitation.height)) << invitationFile;
    ASSERT_EQ(invitation.width, 750);
    ASSERT_EQ(invitation.height, 1334);
    const RGBAPixel dimmed = invitation.At(20, 200);
    const RGBAPixel frame = invitation.At(90, 600);
    EXPECT_NE(frame, dimmed);
    ExpectPixelNear(invitation.At(30, 700), dimmed, 2, "left of the frame, over the start panel's card");
    ExpectPixelNear(invitation.At(660, 600), frame, 2, "the frame's right side");
    const RGBAPixel mark = invitation.At(330, 440);
    EXPECT_GT(mark[2], frame[2]);
    EXPECT_TRUE(IsGreen(invitation.At(150, 900)));
    EXPECT_TRUE(IsGrey(invitation.At(480, 900)));
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/social_invitation.png", invitation.width,
                             invitation.height, invitation.rgba);

    // The award: the bird (blue, its cream belly) above the thanks, the green tick button below.
    Frame award;
    ASSERT_TRUE(ReadFramePNG(awardFile, award.rgba, award.width, award.height)) << awardFile;
    ASSERT_EQ(award.width, 750);
    ASSERT_EQ(award.height, 1334);
    // The saved last frame keeps the alpha the blending left, which the screen never shows: made
    // opaque it is the picture the player sees, with the same dimmed colour as the screenshot.
    for (size_t i = 3; i < award.rgba.size(); i += 4)
        award.rgba[i] = 255;
    ExpectPixelNear(award.At(20, 200), dimmed, 2, "the dimmed screen");
    const RGBAPixel body = award.At(300, 430);
    EXPECT_GT(body[2], body[0] + 60);
    const RGBAPixel belly = award.At(375, 490);
    EXPECT_GT(belly[0], 200);
    EXPECT_GT(belly[1], 200);
    EXPECT_TRUE(IsGreen(award.At(300, 960)));
    EXPECT_EQ(award.At(375, 630), (RGBAPixel{255, 255, 255, 255})); // the title's white text
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/social_bird_award.png", award.width, award.height,
                             award.rgba);
}
} // namespace SocialRunTests
