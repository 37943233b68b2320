// The built game's classification client as the player runs it: headless on the pinned clock
// (-app, -frametime) beside kesto-service, whose "classification" settings it finds in the
// application's "Services.json". A first run signs up, chooses the dataset and fills slots; a
// second run on the same data folder logs in, restores the buffer and fills on. Killed with
// SIGKILL at seeded moments of the sign-up and the downloads and started again, the game finds a
// save that reads without a warning, a whole JPEG behind every slot saved "1" and either no
// configuration or the whole of it, and fills on. From a prepared save (a full slide buffer, recent
// slides of stand-in subjects, one buffered classification) the reward tick makes the matched
// entry a reward and drops the missed one, and the first buffer tick sends the buffered
// classification; killed while the stand-in holds that post open, the game keeps it buffered and
// sends it in its next run.
#include "Game/Analysis/AnalysisButtonHandlers.h"
#include "Game/Analysis/AnalysisTutorial.h"
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Analysis/CelExchange.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Json/JsonNode.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Kits/Services/ServiceSettings.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/ServiceStandInProcess.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Support/WholeJpeg.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ClassificationRunTests
{
namespace
{
// The runs' children find their parent's game folder and stand-in through the environment.
constexpr const char* kFolderVariable = "KESTO_CLASSIFICATION_RUN_FOLDER";
constexpr const char* kPortVariable = "KESTO_CLASSIFICATION_RUN_PORT";
// Frames of the pinned clock run as fast as the machine allows while the stand-in answers in
// real time, so a wait for a log line may span many of them; these only bound a run that would
// not end.
constexpr int kMostFrames = 400000;
constexpr const char* kWithin = " within 300000\n";

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(part);
    if (!text.empty() && text.back() == ',')
        parts.push_back(std::string());
    return parts;
}

// The seeded moment a run is killed at: the first of its markers that reaches its count of log
// lines.
// `onceHeld`: the kill waits until the stand-in holds an answer open.
struct Marker
{
    std::string text;
    int count;
    bool onceHeld = false;
};
std::vector<Marker> s_KillMarkers;
std::vector<int> s_KillCounts;

// The run's main loop goes on meanwhile: the answer is held while the request waits in its
// frames.
void KillOnceHeld()
{
    std::thread([] {
        const std::string held = std::string("http://127.0.0.1:") + std::getenv(kPortVariable) + "/_standin/held";
        for (;;)
        {
            const StandInTests::HttpResult answer = StandInTests::Get(held);
            if (answer.status == 200 && StandInTests::IntegerOf(StandInTests::ParseJson(answer.body), "held") > 0)
                std::raise(SIGKILL);
            std::this_thread::yield();
        }
    }).detach();
}

void KillAtMoment(ConsoleLevel, const char* text)
{
    for (size_t i = 0; i < s_KillMarkers.size(); ++i)
        if (std::strstr(text, s_KillMarkers[i].text.c_str()) != nullptr && ++s_KillCounts[i] == s_KillMarkers[i].count)
        {
            if (!s_KillMarkers[i].onceHeld)
                std::raise(SIGKILL);
            KillOnceHeld();
        }
}

class ClassificationRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* parent = std::getenv(kFolderVariable);
        if (parent != nullptr)
        {
            s_Application = std::string(parent) + "/Game";
            s_Port = std::getenv(kPortVariable) != nullptr ? std::getenv(kPortVariable) : "";
            return;
        }
        s_Folder = new TemporaryDirectory();
        s_Application = *s_Folder / "Game";
        const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + KESTO_SOURCE_DIR +
                                    "/Data\" \"" + s_Application + "\" > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        s_Service = new ServiceStandInProcess();
        ServiceStandInProcess::Options options;
        options.program = KESTO_SERVICE_PROGRAM;
        options.folder = s_Folder->Path();
        options.stateFolder = *s_Folder / "state";
        options.settingsFile = s_Application + "/" + Kits::ServiceSettings::kFileName;
        std::string error;
        ASSERT_TRUE(s_Service->Start(options, error)) << error;
        // The pinned clock runs frames far faster than real time: a request's time-out in game
        // seconds would pass while the stand-in still answers.
        const std::string settings = FileText(options.settingsFile);
        Kits::ClassificationSection section = Kits::ParseServiceSettings(settings).settings.classification;
        section.requestTimeoutSeconds = 3600;
        std::string text;
        ASSERT_TRUE(Kits::WriteClassificationSettings(settings, section, text, error)) << error;
        std::ofstream(options.settingsFile) << text;
        s_Port = std::to_string(s_Service->Port());
        setenv(kFolderVariable, s_Folder->Path().c_str(), 1);
        setenv(kPortVariable, s_Port.c_str(), 1);
    }

    static void TearDownTestSuite()
    {
        unsetenv(kFolderVariable);
        unsetenv(kPortVariable);
        delete s_Service;
        s_Service = nullptr;
        delete s_Folder;
        s_Folder = nullptr;
    }

    void SetUp() override
    {
        // A fresh service for each test, asked by the parent only: a run's child re-enters the
        // test from its start.
        if (InParent())
            ASSERT_EQ(StandInTests::Post(Url("/_standin/reset"), "").status, 200);
    }

    static std::string Url(const std::string& path) { return "http://127.0.0.1:" + s_Port + path; }

    // The data folder of a test's device.
    static std::string Home(const std::string& name) { return std::string(std::getenv(kFolderVariable)) + "/" + name; }
    static std::string Documents(const std::string& home) { return home + "/Documents"; }

    [[noreturn]] static void RunGame(const std::string& home, const std::string& script, const std::string& console,
                                     PlayerLoopObserver observer = nullptr, const std::string& frameFile = {})
    {
        std::vector<std::string> arguments = {"-app", s_Application, "-headless", "-frames", std::to_string(kMostFrames),
                                              "-frametime", "0.25"};
        if (!frameFile.empty())
            arguments.insert(arguments.end(), {"-png", frameFile});
        if (!script.empty())
            arguments.insert(arguments.end(), {"-input", script});
        SetHostUserDataFolder(home);
        RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{observer});
    }

    // The run's console, its exit status 0.
    std::vector<std::string> Play(const std::string& home, const std::string& name, const std::string& script,
                                  PlayerLoopObserver observer = nullptr, const std::string& frameFile = {})
    {
        const std::string scriptFile = home + "/" + name + ".txt";
        const std::string console = home + "/" + name + ".console.txt";
        std::filesystem::create_directories(home);
        std::ofstream(scriptFile) << script;
        EXPECT_EXIT(RunGame(home, scriptFile, console, observer, frameFile), ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> lines = ConsoleLines(console);
        if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
            for (const std::string& line : lines)
                std::printf("%s\n", line.c_str());
        return lines;
    }

    void PlayUntilKilled(const std::string& home, const std::vector<Marker>& markers)
    {
        std::filesystem::create_directories(home);
        s_KillMarkers = markers;
        s_KillCounts.assign(markers.size(), 0);
        EXPECT_EXIT(
            {
                SetConsoleObserver(&KillAtMoment);
                RunGame(home, std::string(), home + "/killed.console.txt");
            },
            ::testing::KilledBySignal(SIGKILL), "");
    }

    // What a kill may leave: a save that reads whole, a whole JPEG behind every slot saved "1",
    // and no configuration or the whole of the chosen dataset's.
    void ExpectSoundSave(const std::string& home, const std::string& configuration)
    {
        std::vector<std::string> warnings;
        PrefsStore store(Documents(home), [&](PrefsStore::Severity, const std::string& message) { warnings.push_back(message); });
        const std::string statuses = store.GetString("cellaraSlideStatus", "");
        const std::string held = store.GetString("awsJSON", "");
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        const std::vector<std::string> slots = SplitList(statuses);
        for (size_t slot = 0; slot < slots.size(); ++slot)
            if (slots[slot] == "1")
                EXPECT_TRUE(IsWholeJpeg(FileText(Documents(home) + "/" + std::to_string(slot) + ".jpg"))) << slot;
        EXPECT_TRUE(held.empty() || held == configuration) << held.substr(0, 80);
    }

    // A device that has played before: a full slide buffer of stand-in subjects with their
    // pictures, recent slides in slot 0 of one subject answered as its community did and one
    // answered otherwise, one classification in the offline buffer and an account of the
    // stand-in's.
    struct PreparedSave
    {
        std::string matched;
        std::string missed;
        std::string buffered;
        std::string bufferedSubject;
    };

    // A run's child re-enters the test from its start: only the parent prepares, asks the
    // stand-in and checks.
    static bool InParent() { return GTEST_FLAG_GET(internal_run_death_test).empty(); }

    // `controlAnswers`: slot `controlSlot` holds control slide 1 of the dataset with these known
    // answers. `analysed`: the slides the player analysed before.
    static PreparedSave PrepareSave(const std::string& home, const std::string& controlAnswers = {},
                                    size_t controlSlot = 0, int analysed = 0)
    {
        if (!InParent())
            return PreparedSave{};
        const HostPropertyListValue manifest = StandInTests::ParseJson(StandInTests::Get(Url("/_standin/manifest")).body);
        const HostPropertyListValue* dataset = nullptr;
        for (const HostPropertyListValue& candidate : manifest.Find("datasets")->elements)
            if (StandInTests::TextOf(candidate, "name") == "red_membranes")
                dataset = &candidate;
        EXPECT_NE(dataset, nullptr);
        const std::vector<HostPropertyListValue>& subjects = dataset->Find("subjects")->elements;
        const std::string workflow = StandInTests::TextOf(*dataset, "workflow_id");
        std::vector<const HostPropertyListValue*> compared;
        for (const HostPropertyListValue& subject : subjects)
            if (StandInTests::IntegerOf(subject, "classification_count") >= 5)
                compared.push_back(&subject);
        EXPECT_GE(compared.size(), 3u);

        std::filesystem::create_directories(Documents(home));
        PrefsStore store(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
        std::string ids;
        std::string statuses;
        std::string workflows;
        std::string cellaraIds;
        for (size_t slot = 0; slot < 50; ++slot)
        {
            const HostPropertyListValue& subject = subjects[slot % subjects.size()];
            const std::string comma = slot > 0 ? "," : "";
            ids += comma + StandInTests::TextOf(subject, "id") + (slot == controlSlot && !controlAnswers.empty() ? "_control1" : "");
            statuses += comma + "1";
            workflows += comma + workflow;
            cellaraIds += comma + StandInTests::TextOf(subject, "cellara_id");
            std::ofstream(Documents(home) + "/" + std::to_string(slot) + ".jpg", std::ios::binary)
                << StandInTests::Get(StandInTests::TextOf(subject, "slide")).body;
        }
        store.SetString("cellaraSlideIDs", ids);
        store.SetString("cellaraSlideStatus", statuses);
        store.SetString("cellaraSlideWorkflowIDs", workflows);
        store.SetString("cellaraSlideCellaraIDs", cellaraIds);
        store.SetString("lastCelGroupID", StandInTests::TextOf(*dataset, "group_id"));
        store.SetString("awsJSON", StandInTests::Get(Url("/host/red_membranes/red_membranes.json")).body);
        if (!controlAnswers.empty())
            store.SetString("controlSlideAnswers", controlAnswers + ",,,,");
        if (analysed > 0)
            store.SetInt("slidesAnalysed", analysed);

        PreparedSave prepared;
        const std::string majority = StandInTests::TextOf(*compared[0], "majority");
        std::string otherwise = StandInTests::TextOf(*compared[1], "majority");
        otherwise[0] = otherwise[0] == '1' ? '2' : '1';
        prepared.matched = "N-" + majority + "-" + StandInTests::TextOf(*compared[0], "cellara_id");
        prepared.missed = "U-" + otherwise + "-" + StandInTests::TextOf(*compared[1], "cellara_id");
        store.SetString("cellaraRecentSlides0",
                        "U-" + majority + "-" + StandInTests::TextOf(*compared[0], "cellara_id") + "," + prepared.missed + ",");
        prepared.bufferedSubject = StandInTests::TextOf(*compared[2], "id");
        prepared.buffered = prepared.bufferedSubject + "-" + workflow + "-1-1-0-0-0";
        store.SetString("strCelOffLineBuffer", prepared.buffered + ",");

        const std::string settings = FileText(s_Application + "/" + Kits::ServiceSettings::kFileName);
        const std::string password = Kits::ParseServiceSettings(settings).settings.classification.password;
        const HostPropertyListValue account = StandInTests::ParseJson(
            StandInTests::Post(Url("/service/projects/sand_reef/signup"),
                               StandInTests::FormBody({{"username", "VAEL-" + home.substr(home.rfind('/') + 1)},
                                                       {"password", password},
                                                       {"email", "played@example.org"},
                                                       {"real_name", "Kelmo App User"}}))
                .body);
        store.SetString("cellaraUserID", StandInTests::TextOf(account, "id"));
        store.SetString("cellaraAPIKey", StandInTests::TextOf(account, "api_key"));
        store.Flush();
        return prepared;
    }

    // The classifications of the subject that the stand-in accepted.
    static int AcceptedPosts(const std::string& subjectId)
    {
        int accepted = 0;
        for (const HostPropertyListValue& record :
             StandInTests::ParseJson(StandInTests::Get(Url("/_standin/requests")).body).elements)
            if (StandInTests::TextOf(record, "path").find("/classifications") != std::string::npos &&
                StandInTests::IntegerOf(record, "status") == 201 &&
                record.Find("fields")->elements.at(0).elements.at(1).text == subjectId)
                ++accepted;
        return accepted;
    }

    static TemporaryDirectory* s_Folder;
    static ServiceStandInProcess* s_Service;
    static std::string s_Application;
    static std::string s_Port;
};

TemporaryDirectory* ClassificationRun::s_Folder = nullptr;
ServiceStandInProcess* ClassificationRun::s_Service = nullptr;
std::string ClassificationRun::s_Application;
std::string ClassificationRun::s_Port;
} // namespace

TEST_F(ClassificationRun, TheGameSignsUpFillsSlotsAndASecondRunLogsInAndFillsOn)
{
    const std::string home = Home("device");
    const std::vector<std::string> first =
        Play(home, "first", std::string("wait log DownloadSlide successful. (buffer index 5)") + kWithin + "1 quit\n");
    for (const char* line : {"[Analysis] Username: VAEL-", "[Analysis:g] PostSignUp completed for user: ",
                             "[Analysis] User already exists.", "[Analysis:g] PostLogin successful. User ID: ",
                             "[Analysis] Priority group (Kelmo): [red_membranes active=True]",
                             "[WebRequest] Finished: AWS data TX finished",
                             "[Analysis:g] DownloadSlide successful. (buffer index 0)"})
        EXPECT_TRUE(AnyLineHolds(first, line)) << line;
    const std::string configuration = StandInTests::Get(Url("/host/red_membranes/red_membranes.json")).body;
    ExpectSoundSave(home, configuration);
    PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    const std::vector<std::string> statuses = SplitList(saved.GetString("cellaraSlideStatus", ""));
    ASSERT_EQ(statuses.size(), 50u);
    for (size_t slot = 0; slot < 6; ++slot)
        EXPECT_EQ(statuses[slot], "1") << slot;
    EXPECT_EQ(saved.GetString("awsJSON", ""), configuration);
    EXPECT_FALSE(saved.GetString("cellaraAPIKey", "").empty());

    const std::vector<std::string> second =
        Play(home, "second",
             std::string("wait log PostLogin successful") + kWithin + "wait log DownloadSlide successful." + kWithin +
                 "1 quit\n");
    EXPECT_FALSE(AnyLineHolds(second, "PostSignUp completed"));
    EXPECT_TRUE(AnyLineHolds(second, "[Analysis] User already exists."));
    EXPECT_TRUE(AnyLineHolds(second, "[Analysis] Using same dataset: red_membranes"));
    EXPECT_FALSE(AnyLineHolds(second, "FullyClearCachesForNewDataSet"));
    EXPECT_TRUE(AnyLineHolds(second, "[Analysis:g] DownloadSlide successful. (buffer index 6)"));
    ExpectSoundSave(home, configuration);
}

TEST_F(ClassificationRun, KilledAtSeededMomentsTheGameFindsASoundSaveAndFillsOn)
{
    const std::string home = Home("killed");
    const std::string configuration = StandInTests::Get(Url("/host/red_membranes/red_membranes.json")).body;
    // The moments, drawn once from a fixed seed: in the sign-up, in the dataset's download, in
    // the slides' downloads around the image's write and the save.
    std::mt19937 random(164);
    auto pick = [&random](int most) { return 1 + static_cast<int>(random() % static_cast<unsigned>(most)); };
    const std::vector<std::vector<Marker>> moments = {
        {{"[WebRequest] In progress: PostSignUp", pick(2)}},
        {{"[Dataset] Loading AWS", pick(12)}, {"DownloadSlide, URL", 1}},
        {{"SlideDownloadsInProgress: 0", pick(3)}},
        {{"DownloadSlide successful. (buffer index", pick(3)}},
        {{"[WebRequest] Finished: DownloadSlide successful", pick(3)}},
    };
    for (size_t run = 0; run < moments.size(); ++run)
    {
        SCOPED_TRACE("killed at " + moments[run][0].text + " #" + std::to_string(moments[run][0].count));
        PlayUntilKilled(home, moments[run]);
        ExpectSoundSave(home, configuration);
    }
    const std::vector<std::string> last =
        Play(home, "last", std::string("wait log DownloadSlide successful.") + kWithin + "1 quit\n");
    EXPECT_TRUE(AnyLineHolds(last, "[Analysis:g] PostLogin successful."));
    ExpectSoundSave(home, configuration);
    PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_EQ(saved.GetString("awsJSON", ""), configuration);
}

TEST_F(ClassificationRun, FromAPlayedSaveTheRewardTickSortsTheRecentSlidesAndTheFirstBufferTickSendsTheBufferedOne)
{
    const std::string home = Home("played");
    const PreparedSave prepared = PrepareSave(home);
    const std::vector<std::string> lines =
        Play(home, "played",
             std::string("wait log PostClassification successful, so item is being removed from buffer.") + kWithin +
                 "wait log [WebRequest] Finished: No reward checks to be done" + kWithin + "1 quit\n");
    // The first buffer tick's request is the resend: the post goes out before any later tick
    // (which the start-up requests' ends may let in before its answer).
    auto first = [&lines](const std::string& text, size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return i;
        return lines.size();
    };
    const size_t tick = first("[WebRequest] In progress: Routine RunBufferChecks", 0);
    const size_t resend = first("[Analysis] RunOfflineSubmissionChecks - Submissions required...", 0);
    const size_t posted = first("[Analysis:o] PostClassification, URL", 0);
    ASSERT_LT(tick, lines.size());
    EXPECT_LT(tick, resend);
    EXPECT_LT(resend, posted);
    EXPECT_LT(posted, first("[WebRequest] In progress: Routine RunBufferChecks", tick + 1));
    EXPECT_LT(posted, first("[Analysis:g] PostClassification successful.", 0));
    EXPECT_EQ(AcceptedPosts(prepared.bufferedSubject), 1);

    PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_EQ(saved.GetString("cellaraRecentSlides0", ""), prepared.matched + ",");
    // A resend that finds nothing leaves a blank.
    EXPECT_EQ(saved.GetString("strCelOffLineBuffer", "<missing>").find_first_not_of(' '), std::string::npos);
    EXPECT_TRUE(AnyLineHolds(lines, "[Rewards] ChangeStatusOfRecentSlide: R, " + prepared.missed.substr(2, 5)));
}

TEST_F(ClassificationRun, KilledWhileTheServiceHoldsItsPostTheGameKeepsTheClassificationAndSendsItLater)
{
    const std::string home = Home("held");
    const PreparedSave prepared = PrepareSave(home);
    if (InParent())
        ASSERT_EQ(StandInTests::Post(Url("/_standin/faults"),
                                     "prefix=/service/projects/sand_reef/workflows/&kind=slow&mode=held&count=1")
                      .status,
                  201);
    PlayUntilKilled(home, {{"[Analysis:o] PostClassification, URL", 1, true}});
    if (InParent())
        ASSERT_EQ(StandInTests::Post(Url("/_standin/release"), "prefix=").status, 200);
    if (InParent())
    {
        PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
        EXPECT_EQ(saved.GetString("strCelOffLineBuffer", ""), prepared.buffered + ",");
    }
    Play(home, "after", std::string("wait log PostClassification successful, so item is being removed from buffer.") +
                            kWithin + "1 quit\n");
    PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    // A resend that finds nothing leaves a blank.
    EXPECT_EQ(saved.GetString("strCelOffLineBuffer", "<missing>").find_first_not_of(' '), std::string::npos);
    // The held post arrived too: killed in flight, a classification is sent twice at worst.
    EXPECT_EQ(AcceptedPosts(prepared.bufferedSubject), 2);
}
} // namespace ClassificationRunTests

namespace ClassificationRunTests
{
namespace
{
// The analysis run's steps, in the child: from the start scene to "Analysis" in German once the
// client has logged in, as the world map sends the player; then answer 2 on question 0 by its
// button. Each finding is a log line "[AnalysisRun] <name>: <value>".
bool g_AnalysisSent = false;
bool g_AnalysisAnswered = false;
bool g_AnalysisReported = false;
bool g_AnalysisPosted = false;
std::string g_AnsweredSubject;
// For the question screen's frame: the help closed, nothing answered.
bool g_AnalysisOnlyLooks = false;

void Found(const std::string& name, const std::string& value)
{
    Game::GameLog("[AnalysisRun] " + name + ": " + value);
}

std::string LabelText(const char* path)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(path));
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    return label != nullptr ? Game::GameUtf8(label->get_Text()) : "<none>";
}

void WalkToAnalysis(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    Game::GameManager* game = Game::GameManager::instance;
    Game::CelManager* client = Game::CelManager::instance;
    if (!g_AnalysisSent && level == "Start" && game != nullptr && client != nullptr && client->logged_in)
    {
        g_AnalysisSent = true;
        game->LOCALISATION_ENABLED = true;
        game->JSON_LOCALISATION_ENABLED = true;
        game->LOCALISATION_LANGUAGE = 4;
        game->SlideRefID = 0;
        // The intro was seen on an earlier visit: the door opens on the question screen.
        game->SetAnalysisIntroShown(true);
        if (g_AnalysisOnlyLooks)
            client->SetfirstTimeSeenDataSet(false);
        game->GoToAnalysisScene(true);
        return;
    }
    Game::AnalysisUI* ui = Game::AnalysisUI::instance;
    if (level != "Analysis" || ui == nullptr || ui->currentSlideIdInUse == nullptr)
        return;
    if (g_AnalysisOnlyLooks && !g_AnalysisAnswered && !ui->dfp_introDoorParent->get_IsVisible())
    {
        g_AnalysisAnswered = true;
        Found("question shown", Game::GameUtf8(ui->lblQuestionText->get_Text()));
        return;
    }
    if (!g_AnalysisAnswered && !g_AnalysisOnlyLooks)
    {
        g_AnalysisAnswered = true;
        Json::JsonNode* question = Json::JsonNode::Parse(client->GetJSON())->get_Item(0);
        Found("question", Game::GameUtf8(ui->lblQuestionText->get_Text()));
        Found("german", Game::GameUtf8(Game::Child(question, "text-ge")->get_Value()));
        Found("english", Game::GameUtf8(Game::Child(question, "text")->get_Value()));
        Found("answers", std::to_string(ui->answerCount) + " with " + std::to_string(ui->answerImageCount) + " pictures");
        Found("help shown", Game::BoolText(ui->panelHelp->get_IsVisible()));
        Found("first use", Game::BoolText(client->GetfirstTimeSeenDataSet()));
        Found("back shown", Game::BoolText(ui->backButton->get_IsVisible()));
        Found("slot", std::to_string(client->get_currentSlideIndex()));
        Found("subject", Game::GameUtf8(client->GetActiveSlideID()));
        Found("cellara", Game::GameUtf8(client->GetActiveSlideCellaraID()));
        g_AnsweredSubject = Game::GameUtf8(client->GetActiveSlideID());
        KestoEngine::GameObject* layout =
            ui->answerImageCount == 0 ? ui->buttonBucketPanelArray->At(ui->answerCount)
                                      : (ui->answerCount == 5 ? ui->panelAnswersStaining : ui->panelAnswersWeakModStrong);
        Found("layout", Game::GameUtf8(layout->get_name()) + " " +
                            Game::BoolText(layout->GetComponent<dfControl>()->get_IsVisible()));
        dfButton* second = layout->get_transform()->GetChild(1)->get_gameObject()->GetComponent<dfButton>();
        Found("second button", Game::GameUtf8(second->get_Text()));
        Found("second answer",
              Game::GameUtf8(Game::Child(Game::Child(question, "answers")->get_Item(1), "text-ge")->get_Value()));
        second->DoClick();
        Found("thanks shown", Game::BoolText(ui->panelThanks->get_IsVisible()));
        Found("count label", LabelText("UI Root/panelThanks/lblClassificationCount"));
        Found("thanks title", LabelText("UI Root/panelThanks/lblTHANKS"));
        Found("next slot", std::to_string(client->get_currentSlideIndex()));
        Found("recent", Game::GameUtf8(client->GetAllRecentSlidesStored()));
        Found("slot status", Game::GameUtf8(client->GetSlideStatusAtIndex(client->get_currentSlideIndex() - 1)));
        return;
    }
    if (!g_AnalysisReported && ui->currentSlideIdInUse != nullptr && !ui->userNeedsAnotherImage)
    {
        g_AnalysisReported = true;
        Found("next subject", Game::GameUtf8(client->GetActiveSlideID()));
        Found("thanks still shown", Game::BoolText(ui->panelThanks->get_IsVisible()));
    }
    // The classification has reached the service when the offline buffer no longer holds it.
    if (g_AnalysisReported && !g_AnalysisPosted &&
        Game::GameUtf8(game->GetCelOffLineBuffer()).find(g_AnsweredSubject + "-") == std::string::npos)
    {
        g_AnalysisPosted = true;
        Found("posted", g_AnsweredSubject);
    }
}

std::string FoundValue(const std::vector<std::string>& lines, const std::string& name)
{
    const std::string key = "[AnalysisRun] " + name + ": ";
    for (const std::string& line : lines)
        if (size_t at = line.find(key); at != std::string::npos)
            return line.substr(at + key.size());
    return "<not found>";
}
} // namespace

// A played save's full buffer, the game sent to the analysis scene in German: question 0 shows
// its German text with its answers on the layout its answer count chooses; answer 2 by its button
// ends the slide, the thanks panel counts it, the slot is used up and saved so, the recent slide
// is filed under the reward slot and the classification reaches the service; the next slide is
// prepared behind the thanks panel.
TEST_F(ClassificationRun, TheAnalysisSceneAsksQuestionZeroInGermanAndItsSecondAnswerPostsTheSlide)
{
    const std::string home = Home("analysis");
    PrepareSave(home);
    const std::vector<std::string> lines =
        Play(home, "analysis",
             std::string("wait log [AnalysisRun] posted") + kWithin + "1 quit\n",
             &WalkToAnalysis);
    if (!InParent())
        return;
    const std::string german = FoundValue(lines, "german");
    EXPECT_EQ(FoundValue(lines, "question"), german);
    EXPECT_NE(german, FoundValue(lines, "english"));
    EXPECT_FALSE(german.empty());
    EXPECT_EQ(FoundValue(lines, "second button"), FoundValue(lines, "second answer"));
    EXPECT_NE(FoundValue(lines, "layout").find(" True"), std::string::npos) << FoundValue(lines, "layout");
    EXPECT_EQ(FoundValue(lines, "help shown"), FoundValue(lines, "first use"));
    EXPECT_EQ(FoundValue(lines, "back shown"), "False");
    EXPECT_EQ(FoundValue(lines, "thanks shown"), "True");
    EXPECT_EQ(FoundValue(lines, "thanks title"), "DANKE!");
    EXPECT_EQ(FoundValue(lines, "count label"), "1");
    const int slot = std::atoi(FoundValue(lines, "slot").c_str());
    EXPECT_EQ(std::atoi(FoundValue(lines, "next slot").c_str()), (slot + 1) % 50);
    EXPECT_EQ(FoundValue(lines, "slot status"), "0");
    EXPECT_EQ(FoundValue(lines, "thanks still shown"), "True");
    EXPECT_NE(FoundValue(lines, "next subject"), FoundValue(lines, "subject"));

    EXPECT_EQ(AcceptedPosts(FoundValue(lines, "subject")), 1);
    PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    // Filed under reward slot 0 (a later reward tick may already have compared it).
    EXPECT_NE(FoundValue(lines, "recent").find("U-20000-" + FoundValue(lines, "cellara") + ","), std::string::npos)
        << FoundValue(lines, "recent");
    EXPECT_EQ(SplitList(saved.GetString("cellaraSlideStatus", "")).at(static_cast<size_t>(slot)), "0");
}

// The question screen as the player sees it: the slide in its frame at the top, the question in
// German on its card below, and its two answers as green buttons under it; Back (hidden on
// question 0) and Help above the slide.
TEST_F(ClassificationRun, TheQuestionScreenShowsTheSlideTheQuestionAndItsAnswerButtons)
{
    const std::string home = Home("question-frame");
    PrepareSave(home);
    g_AnalysisOnlyLooks = true;
    const std::string frameFile = home + "/frame.png";
    const std::vector<std::string> lines =
        Play(home, "question-frame", std::string("wait log [AnalysisRun] question shown") + kWithin + "3 quit\n",
             &WalkToAnalysis, frameFile);
    if (!InParent())
        return;
    EXPECT_EQ(FoundValue(lines, "question shown"), "Sind Zellen gef\xC3\xA4rbt?");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // GUI pixels from the top left: the backdrop beside the slide's frame, the slide (a stained
    // field, not the backdrop nor the frame), the question card, and the first answer button's
    // green face, centred between the question and the bottom of the screen.
    const RGBAPixel backdrop = FramePixel(rgba, width, 30, 450);
    const RGBAPixel slide = FramePixel(rgba, width, 375, 460);
    EXPECT_NE(slide, backdrop) << "the slide";
    EXPECT_NE(FramePixel(rgba, width, 375, 860), backdrop) << "the question card";
    const RGBAPixel button = FramePixel(rgba, width, 120, 1150);
    EXPECT_GT(button[1], button[0]) << "a green answer button";
    EXPECT_GT(button[1], button[2]) << "a green answer button";
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/analysis_question_screen.png", width, height, rgba);
}
} // namespace ClassificationRunTests

namespace ClassificationRunTests
{
namespace
{
// The panels run's steps, in the child, once a control slide (known answers "21111") shows under
// the opened door: the failure decision for each state, the handlers by their buttons, a wrong
// then a right answer, back on the next slide, the loading-dataset panel, the intro, and the
// panels' fitting on other screens. Each finding is a log line "[AnalysisRun] <name>: <value>".
enum class PanelsStep
{
    Sent,
    WrongShown,
    NextSlide,
    Loading,
    Door,
    Done
};
PanelsStep g_PanelsStep = PanelsStep::Sent;
bool g_PanelsSent = false;
float g_PanelsSince = 0.0f;
int g_LoadingFrames = 0;

bool ShownAt(const char* path)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(path));
    dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
    return control != nullptr && control->get_IsVisible();
}

dfButton* ButtonAt(const char* path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path))->GetComponent<dfButton>();
}

std::string FailurePanelsShown()
{
    std::string shown;
    for (const char* panel : {"panelAnalysisError", "panelNoConnection", "panelProjectCompleted"})
        if (ShownAt((std::string("UI Root/") + panel).c_str()))
            shown += std::string(shown.empty() ? "" : " ") + panel;
    return shown.empty() ? "none" : shown;
}

std::string Size(dfControl* control)
{
    const KestoEngine::Vector2 size = control->get_Size();
    std::ostringstream text;
    text << size.x << " x " << size.y;
    return text.str();
}

std::string Moved(KestoEngine::Vector3 before, dfControl* control)
{
    const KestoEngine::Vector3 after = control->get_Position();
    std::ostringstream text;
    text << std::round((after.x - before.x) * 10) / 10 << " " << std::round((after.y - before.y) * 10) / 10;
    return text.str();
}

// Once the client has logged in on the start scene, the player goes to the analysis as the world
// map sends them (reward slot 0), the intro and the dataset's help already seen; true on that frame.
bool SentToAnalysis(bool& sent, const std::string& level)
{
    Game::GameManager* game = Game::GameManager::instance;
    Game::CelManager* client = Game::CelManager::instance;
    if (sent || level != "Start" || game == nullptr || client == nullptr || !client->logged_in)
        return false;
    sent = true;
    game->SlideRefID = 0;
    game->SetAnalysisIntroShown(true);
    client->SetfirstTimeSeenDataSet(false);
    game->GoToAnalysisScene(true);
    return true;
}

void Decide(Game::AnalysisUI* ui, const std::string& name)
{
    const bool slide = ui->DetermineAndShowRelevantSlideFailurePanels();
    Found("decision " + name, std::string(Game::BoolText(slide)) + " " + FailurePanelsShown());
}

void FailureDecisions(Game::AnalysisUI* ui, Game::CelManager* client, Game::GameManager* game)
{
    using Game::FailurePanel;
    for (const auto& [panel, name] : {std::pair{FailurePanel::Oops, "forced oops"},
                                      std::pair{FailurePanel::NoConnection, "forced no connection"},
                                      std::pair{FailurePanel::ProjectCompleted, "forced project completed"}})
    {
        Game::CelManager::forceShowAnalysisUiPanel = panel;
        Decide(ui, name);
    }
    Game::CelManager::forceShowAnalysisUiPanel = FailurePanel::None;
    client->connectionOverride = true;
    game->awsSupportContentDownloadedForCurrentDataset = false;
    Decide(ui, "offline without pictures");
    game->awsSupportContentDownloadedForCurrentDataset = true;
    game->analysisEnteredViaGameFlow = false;
    Decide(ui, "offline outside the flow");
    game->analysisEnteredViaGameFlow = true;
    Decide(ui, "offline in the flow with slides");
    client->connectionOverride = false;
    client->set_projectCompleted(true);
    Decide(ui, "project completed");
    client->set_projectCompleted(false);
    ui->panelThanks->set_IsVisible(true);
    Game::CelManager::forceShowAnalysisUiPanel = FailurePanel::Oops;
    Decide(ui, "under the thanks panel");
    Game::CelManager::forceShowAnalysisUiPanel = FailurePanel::None;
    ui->panelThanks->set_IsVisible(false);
    Decide(ui, "online");
}

void Handlers(Game::AnalysisUI* ui)
{
    ButtonAt("UI Root/panelMain/btnHelp")->DoClick();
    Found("help button", std::string(Game::BoolText(ui->panelHelp->get_IsVisible())) + " " +
                             Game::BoolText(ui->panelMain->get_IsVisible()));
    ButtonAt("UI Root/panelHelp/helpInfoOkayButton")->DoClick();
    Found("okay button", std::string(Game::BoolText(ui->panelHelp->get_IsVisible())) + " " +
                             Game::BoolText(ui->panelMain->get_IsVisible()));
    // The slide and the zoomed slide are sprites: their click reaches their handler as the GUI
    // kit sends it.
    ui->txrSlide->get_gameObject()->GetComponent<Game::spriteSlideImageEvents>()->OnClick(ui->txrSlide, nullptr);
    Found("slide tapped", Game::BoolText(ui->panelZoomSlide->get_IsVisible()));
    ui->zoomSlideImage->get_gameObject()->GetComponent<Game::textureSlideZoomedOutEvents>()->OnClick(ui->zoomSlideImage,
                                                                                                   nullptr);
    Found("zoomed slide tapped", std::string(Game::BoolText(ui->panelZoomSlide->get_IsVisible())) + " " +
                                     Game::BoolText(ui->panelMain->get_IsVisible()));
    ui->panelNoConnection->set_IsVisible(true);
    ButtonAt("UI Root/panelNoConnection/btnAnalyseAnother")->DoClick();
    Found("try again", FailurePanelsShown());
}

void Layouts(Game::AnalysisUI* ui)
{
    dfControl* panel = ui->panelLoadingDataset;
    dfControl* background = ui->panelLoadingDatasetBg;
    for (const auto& [width, height] : {std::pair{600, 800}, std::pair{1536, 2048}})
    {
        ui->screenWidth = width;
        ui->screenHeight = height;
        panel->set_Size(KestoEngine::Vector2(1080, 1620));
        const KestoEngine::Vector3 panelAt = panel->get_Position();
        const KestoEngine::Vector3 backgroundAt = background->get_Position();
        ui->ResizePanel(panel, background);
        const std::string screen = std::to_string(width) + " x " + std::to_string(height);
        Found("panel on " + screen, Size(panel) + " moved " + Moved(panelAt, panel));
        Found("background on " + screen, Size(background) + " moved " + Moved(backgroundAt, background));
    }
    ui->screenWidth = 600;
    ui->screenHeight = 800;
    const KestoEngine::Vector3 introAt = ui->dfp_introImagePanel->get_Position();
    ui->ResizeIntroPanel(ui->dfp_introImagePanel, 1024, 0.75f);
    Found("intro picture on 600 x 800", Size(ui->dfp_introImagePanel) + " moved " + Moved(introAt, ui->dfp_introImagePanel));
    ui->screenWidth = 750;
    ui->screenHeight = 1334;
    dfControl* two = ui->buttonBucketPanelArray->At(2)->GetComponent<dfControl>();
    ui->PositionAnswerPanel(two);
    Found("two answers top", std::to_string(static_cast<int>(two->get_RelativePosition().y + two->get_Parent()->get_RelativePosition().y)));
    dfControl* eight = ui->buttonBucketPanelArray->At(8)->GetComponent<dfControl>();
    eight->set_Height(700);
    const KestoEngine::Vector3 questionAt = ui->panelQuestion->get_Position();
    ui->PositionAnswerPanel(eight);
    Found("tall answers", "question moved " + Moved(questionAt, ui->panelQuestion) + ", bottom " +
                              std::to_string(static_cast<int>(667 - eight->get_Position().y + 700)));
}

void WalkThroughPanels(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    Game::GameManager* game = Game::GameManager::instance;
    Game::CelManager* client = Game::CelManager::instance;
    if (SentToAnalysis(g_PanelsSent, level))
        return;
    Game::AnalysisUI* ui = Game::AnalysisUI::instance;
    if (level != "Analysis" || ui == nullptr || ui->currentSlideIdInUse == nullptr || ui->dfp_introDoorParent->get_IsVisible())
        return;
    const float now = KestoEngine::Time::get_time();
    const char* first = "UI Root/panelMain/panelMainQuestion/panel2Buckets/btnAnswer_1";
    const char* second = "UI Root/panelMain/panelMainQuestion/panel2Buckets/btnAnswer_2";
    switch (g_PanelsStep)
    {
    case PanelsStep::Sent:
        Found("door counter", LabelText("UI Root/dfp_introDoorParent/lblDoorCounter"));
        Found("control slide", Game::BoolText(ui->currentSlideIsControlSlide));
        FailureDecisions(ui, client, game);
        Handlers(ui);
        ButtonAt(first)->DoClick();
        Found("after a wrong answer", std::string(Game::BoolText(ui->dfl_tutorialWrongAnswerLabel->get_IsVisible())) +
                                          " question " + std::to_string(ui->currentQuestionIndex) + " recorded " +
                                          Game::GameUtf8(ui->userResponses->At(0)));
        g_PanelsSince = now;
        g_PanelsStep = PanelsStep::WrongShown;
        return;
    case PanelsStep::WrongShown:
        if (ui->dfl_tutorialWrongAnswerLabel->get_IsVisible())
            return;
        Found("wrong answer seconds", std::to_string(static_cast<int>(std::lround((now - g_PanelsSince) * 4))) + "/4");
        ButtonAt(second)->DoClick();
        Found("after the right answer", std::string(Game::BoolText(ui->panelThanks->get_IsVisible())) + " controls " +
                                            std::to_string(game->get_numControlSlidesCompleted()));
        g_PanelsStep = PanelsStep::NextSlide;
        return;
    case PanelsStep::NextSlide:
        if (ui->userNeedsAnotherImage)
            return;
        ButtonAt("UI Root/panelThanks/btnAnalyseAgain")->DoClick();
        Found("analyse again", Game::BoolText(ui->panelThanks->get_IsVisible()));
        Found("next slide is a control slide", Game::BoolText(ui->currentSlideIsControlSlide));
        ButtonAt(first)->DoClick();
        Found("after answer 1", "question " + std::to_string(ui->currentQuestionIndex) + " back " +
                                    Game::BoolText(ui->backButton->get_IsVisible()));
        ButtonAt("UI Root/panelMain/backButton")->DoClick();
        Found("after back", "question " + std::to_string(ui->currentQuestionIndex) + " answer kept " +
                                Game::GameUtf8(ui->userResponses->At(0)));
        client->awsSupportContentDownloadInProgress = true;
        g_PanelsStep = PanelsStep::Loading;
        return;
    case PanelsStep::Loading:
        // Shown by the download, then two frames of it, then counted until 2 s have passed.
        if (ui->panelLoadingDataset->get_IsVisible())
        {
            if (++g_LoadingFrames == 2)
                client->awsSupportContentDownloadInProgress = false;
            return;
        }
        if (g_LoadingFrames == 0)
            return;
        Found("loading panel frames", std::to_string(g_LoadingFrames));
        game->SetAnalysisIntroShown(false);
        ui->f_loadSecondsPassed = 0.0f;
        ui->dfp_introDoorParent->set_IsVisible(true);
        g_PanelsSince = now;
        g_PanelsStep = PanelsStep::Door;
        return;
    case PanelsStep::Door:
        Found("door seconds", std::to_string(static_cast<int>(std::lround((now - g_PanelsSince) * 4))) + "/4");
        Found("intro", std::string(Game::BoolText(ui->dfp_introPanelParent->get_IsVisible())) + " recorded " +
                           Game::BoolText(game->GetAnalysisIntroShown()));
        for (int tap = 1; tap <= 3; ++tap)
        {
            ButtonAt("UI Root/dfp_introPanelParent/btnIntroTap")->DoClick();
            Found("intro tap " + std::to_string(tap),
                  "state " + std::to_string(ui->i_introState) + " psst " + Game::BoolText(ui->dfp_psstMessage->get_IsVisible()) +
                      " intro " + Game::BoolText(ui->dfp_introPanelParent->get_IsVisible()));
        }
        Layouts(ui);
        Found("done", "yes");
        g_PanelsStep = PanelsStep::Done;
        return;
    case PanelsStep::Done:
        return;
    }
}
} // namespace

// The panels around the questions on the built scene: the failure decision in each state, the
// handlers reached by their buttons, a control slide's wrong answer (shown 3 s, nothing recorded)
// and right one (counted, not posted), back on the next slide, the loading-dataset panel's 2 s,
// the intro tapped through, and the panels fitted to other screens.
TEST_F(ClassificationRun, TheAnalysisPanelsFollowTheClientsStateAndThePlayersTaps)
{
    const std::string home = Home("analysis-panels");
    PrepareSave(home, "21111");
    const std::vector<std::string> lines =
        Play(home, "analysis-panels", std::string("wait log [AnalysisRun] done") + kWithin + "1 quit\n", &WalkThroughPanels);
    if (!InParent())
        return;
    const std::pair<const char*, const char*> expected[] = {
        {"control slide", "True"},
        {"decision forced oops", "False panelAnalysisError"},
        {"decision forced no connection", "False panelNoConnection"},
        {"decision forced project completed", "False panelProjectCompleted"},
        {"decision offline without pictures", "False panelNoConnection"},
        {"decision offline outside the flow", "False panelNoConnection"},
        {"decision offline in the flow with slides", "True none"},
        {"decision project completed", "False panelProjectCompleted"},
        {"decision under the thanks panel", "False none"},
        {"decision online", "True none"},
        {"help button", "True False"},
        {"okay button", "False True"},
        {"slide tapped", "True"},
        {"zoomed slide tapped", "False True"},
        {"try again", "none"},
        {"after a wrong answer", "True question 0 recorded 0"},
        {"wrong answer seconds", "12/4"},
        {"after the right answer", "True controls 1"},
        {"analyse again", "False"},
        {"next slide is a control slide", "False"},
        {"after answer 1", "question 1 back True"},
        {"after back", "question 0 answer kept 1"},
        {"loading panel frames", "8"},
        // The first frame after more than 3 s.
        {"door seconds", "13/4"},
        {"intro", "True recorded True"},
        {"intro tap 1", "state 1 psst True intro True"},
        {"intro tap 2", "state 1 psst True intro False"},
        {"intro tap 3", "state 1 psst True intro False"},
        {"panel on 600 x 800", "533 x 799.5 moved 33.5 0"},
        // The background, a child of the panel, moves back by as much: it stays over the screen.
        {"background on 600 x 800", "600 x 800 moved 0 0"},
        {"panel on 1536 x 2048", "1080 x 1620 moved 228 0"},
        {"background on 1536 x 2048", "1536 x 2048 moved 0 0"},
        {"intro picture on 600 x 800", "600 x 750 moved 0 -25"},
        {"two answers top", "1062"},
        // 700 high does not fit under the question: it sits on the screen's bottom, the question
        // (150 high) on it, 306 higher than before.
        {"tall answers", "question moved 0 306, bottom 1334"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(FoundValue(lines, name), value) << name;
    // The project's count as the service gave it at the last start, its thousands grouped.
    const std::string counter = FoundValue(lines, "door counter");
    EXPECT_TRUE(std::regex_match(counter, std::regex("[1-9][0-9]{0,2}(,[0-9]{3})*"))) << counter;
    for (const char* line : {"[AnalysisUI] forceShowAnalysisUiPanel: Showing Oops panel on AnalysisUI startup",
                             "[AnalysisUI:r] forceShowAnalysisUiPanel: No connection",
                             "[AnalysisUI] forceShowAnalysisUiPanel: Project completed",
                             "[AnalysisUI][NoConnection] No internet connectivity, and AWS content not fully downloaded - "
                             "showing NoConnection screen.",
                             "[AnalysisUI][NoConnection] Not in gameplay flow - showing NoConnection screen.",
                             "[AnalysisUI] Project completed", "[AnalysisUI] There are clean buffer slots.",
                             "AnalyseAnother button pressed.",
                             "[Analysis:o] Not submitting this slide to Cellara - it's a control slide.",
                             "[Dataset] panelLoadingDatasetDisplayTime="})
        EXPECT_TRUE(AnyLineHolds(lines, line)) << line;
}
} // namespace ClassificationRunTests

namespace ClassificationRunTests
{
namespace
{
// The taps run's hook only sends the player from the start scene to the analysis as the world
// map does and watches: each change of the wrong-answer label, and each thanks panel with what it
// shows. The taps are the player's, from the -input script.
bool g_TapsSent = false;
bool g_WrongShown = false;
bool g_ThanksShown = false;
int g_ThanksCount = 0;

void SendAndWatch(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    Game::GameManager* game = Game::GameManager::instance;
    Game::CelManager* client = Game::CelManager::instance;
    if (SentToAnalysis(g_TapsSent, level))
        return;
    Game::AnalysisUI* ui = Game::AnalysisUI::instance;
    if (level != "Analysis" || ui == nullptr)
        return;
    if (ui->dfl_tutorialWrongAnswerLabel->get_IsVisible() != g_WrongShown)
    {
        g_WrongShown = !g_WrongShown;
        Found("wrong label", Game::BoolText(g_WrongShown));
    }
    if (ui->panelThanks->get_IsVisible() != g_ThanksShown)
    {
        g_ThanksShown = !g_ThanksShown;
        if (!g_ThanksShown)
            return;
        std::string popups;
        for (const char* title : {"Cheers", "Thanks", "Many Thanks"})
            if (KestoEngine::GameObject::Find(Game::GameText(std::string(Game::AchievementsManager::kPopupPrefix) + title)))
                popups += std::string(popups.empty() ? "" : ", ") + title;
        Found("thanks " + std::to_string(++g_ThanksCount),
              "count " + LabelText("UI Root/panelThanks/lblClassificationCount") + ", next slot " +
                  std::to_string(client->get_currentSlideIndex()) + ", controls " +
                  std::to_string(game->get_numControlSlidesCompleted()) + ", popups " + (popups.empty() ? "none" : popups));
    }
}

std::string AfterText(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines)
        if (size_t at = line.find(key); at != std::string::npos)
            return line.substr(at + key.size());
    return "<not found>";
}
} // namespace

// The player's own taps on the built game: sent from the start scene to the analysis, with 9
// slides analysed before and control slide 1 in the buffer's last slot, a wrong answer shows the
// wrong-answer label and records nothing, the right one ends the control slide (counted, the
// 10th: "Cheers" and "Thanks", not posted), the slot wraps to 0; "analyse another" and answer 2
// end the group slide, which reaches the stand-in; the thanks panel's "play" leads to Reversi.
TEST_F(ClassificationRun, ThePlayersTapsAnswerAControlAndAGroupSlideAndPlayLeadsToReversi)
{
    const std::string home = Home("analysis-taps");
    PrepareSave(home, "21111", 49, 9);
    const char* answers = "UI Root/panelMain/panelMainQuestion/panel2Buckets/btnAnswer_";
    const std::string script = std::string("wait log [Control] ShowQuestion(0)") + kWithin +
                               // The door opens after 3 s (12 frames).
                               "16 tap " + answers + "1\n" + "24 tap " + answers + "2\n" +
                               "wait log it's a control slide." + kWithin + "4 tap UI Root/panelThanks/btnAnalyseAgain\n" +
                               "8 tap " + answers + "2\n" + "wait log [Analysis:g] PostClassification successful." +
                               kWithin + "4 tap UI Root/panelThanks/btnPlayReversi\n" + "wait scene Reversi-NewUI" +
                               kWithin + "4 quit\n";
    const std::vector<std::string> lines = Play(home, "analysis-taps", script, &SendAndWatch);
    if (!InParent())
        return;
    EXPECT_EQ(FoundValue(lines, "wrong label"), "True");
    EXPECT_EQ(FoundValue(lines, "thanks 1"), "count 10, next slot 0, controls 1, popups Cheers, Thanks");
    EXPECT_EQ(FoundValue(lines, "thanks 2"), "count 11, next slot 1, controls 1, popups Cheers, Thanks");
    EXPECT_TRUE(AnyLineHolds(lines, "[Analysis:o] Not submitting this slide to Cellara - it's a control slide."));
    EXPECT_TRUE(AnyLineHolds(lines, "[Scene] Previous: Analysis, Next: Reversi-NewUI"));
    EXPECT_TRUE(AnyLineHolds(lines, "ReversiResourceLoader:Start()"));
    const std::string posted = AfterText(lines, "[Analysis:b] Submitting classification for slide: ");
    EXPECT_EQ(posted.find("control"), std::string::npos) << posted;
    EXPECT_EQ(AcceptedPosts(posted), 1) << posted;
    PrefsStore saved(Documents(home), [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_EQ(saved.GetInt("slidesAnalysed", 0), 11);
    EXPECT_EQ(saved.GetInt("NumControlSlidesCompleted", 0), 1);
}
} // namespace ClassificationRunTests

namespace ClassificationRunTests
{
namespace
{
// The thanks panel's frame: the first slide answered 2 by its button in English, then two frames
// for the panel to be drawn.
int g_ThanksFrames = -1;

void AnswerForTheThanksFrame(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    if (SentToAnalysis(g_TapsSent, level))
        return;
    Game::AnalysisUI* ui = Game::AnalysisUI::instance;
    if (level != "Analysis" || ui == nullptr || ui->currentSlideIdInUse == nullptr || ui->dfp_introDoorParent->get_IsVisible())
        return;
    if (g_ThanksFrames < 0)
    {
        ButtonAt("UI Root/panelMain/panelMainQuestion/panel2Buckets/btnAnswer_2")->DoClick();
        g_ThanksFrames = 0;
    }
    else if (++g_ThanksFrames == 2)
        Found("thanks drawn", LabelText("UI Root/panelThanks/lblClassificationCount"));
}
} // namespace

// The thanks panel as the player sees it: a card over the dimmed question screen, "THANK YOU!",
// the count of slides analysed, and three buttons: another slide (green), more info (blue) and
// Reversi (orange).
TEST_F(ClassificationRun, TheThanksPanelCountsTheSlideAndOffersThreeWaysOn)
{
    const std::string home = Home("thanks-frame");
    PrepareSave(home);
    const std::string frameFile = home + "/frame.png";
    const std::vector<std::string> lines = Play(home, "thanks-frame", std::string("wait log [AnalysisRun] thanks drawn") +
                                                                          kWithin + "1 quit\n",
                                                &AnswerForTheThanksFrame, frameFile);
    if (!InParent())
        return;
    EXPECT_EQ(FoundValue(lines, "thanks drawn"), "1");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // From the top left: the screen beside the card is dimmed (the question screen's cream
    // backdrop is near white); the card is dark; the three buttons' faces are green, blue and
    // orange.
    const RGBAPixel dimmed = FramePixel(rgba, width, 30, 700);
    EXPECT_LT(dimmed[0] + dimmed[1] + dimmed[2], 3 * 200) << "the dimmed screen";
    const RGBAPixel card = FramePixel(rgba, width, 110, 640);
    EXPECT_LT(card[0] + card[1] + card[2], dimmed[0] + dimmed[1] + dimmed[2]) << "the card";
    const RGBAPixel another = FramePixel(rgba, width, 160, 740);
    EXPECT_GT(another[1], another[0]) << "the green button";
    const RGBAPixel info = FramePixel(rgba, width, 160, 860);
    EXPECT_GT(info[2], info[0]) << "the blue button";
    const RGBAPixel reversi = FramePixel(rgba, width, 160, 980);
    EXPECT_GT(reversi[0], reversi[2]) << "the orange button";
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/analysis_thanks_panel.png", width, height, rgba);
}
} // namespace ClassificationRunTests

namespace ClassificationRunTests
{
namespace
{
// The tutorial and info page runs: the game loads the scene from the start scene (nothing in the
// game does), then the hook looks, and for the tutorial's flow taps through its pages.
const char* g_LoadedScene = nullptr;
bool g_SceneSent = false;
bool g_TapThrough = false;
int g_SceneFrames = 0;

// The relative luminance of an sRGB pixel, as contrast ratios between text and its ground use it.
double RelativeLuminance(const RGBAPixel& pixel)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel[0]) + 0.7152 * linear(pixel[1]) + 0.0722 * linear(pixel[2]);
}

std::string Visibility(std::initializer_list<std::pair<const char*, dfControl*>> controls)
{
    std::string shown;
    for (const auto& [name, control] : controls)
        if (control != nullptr && control->get_IsVisible())
            shown += std::string(shown.empty() ? "" : " ") + name;
    return shown.empty() ? "none" : shown;
}

void LookAtLoadedScene(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    Game::GameManager* game = Game::GameManager::instance;
    Game::CelManager* client = Game::CelManager::instance;
    // Once the start panel is up: the scenes' words share one dynamic font texture, so the glyphs
    // the start screen asked for first must be the same on every run.
    if (!g_SceneSent && level == "Start" && game != nullptr && client != nullptr && client->logged_in &&
        KestoEngine::GameObject::Find(Game::GameText("UI Root/StartPanel(Clone)")) != nullptr)
    {
        g_SceneSent = true;
        game->LOCALISATION_ENABLED = true;
        game->LOCALISATION_LANGUAGE = 1;
        game->SetAnalysisIntroShown(false);
        KestoEngine::Application::LoadLevel(Game::GameText(g_LoadedScene));
        return;
    }
    if (level == "AnalysisInfoPage" && ++g_SceneFrames == 8)
    {
        auto* body = KestoEngine::GameObject::Find(Game::GameText("Text (Rich Text)"))->GetComponent<dfRichTextLabel>();
        auto* link = ButtonAt("Actual Button for link");
        Found("info title", LabelText("Title_GameInfo"));
        Found("info body", Game::GameUtf8(body->get_Text()));
        Found("link button", std::to_string(static_cast<int>(link->get_RelativePosition().y)) + " = " +
                                 std::to_string(static_cast<int>(body->get_RelativePosition().y + body->get_Height() - 630)));
        Found("back button", std::to_string(static_cast<int>(ButtonAt("btnBack")->get_RelativePosition().y)));
        Found("looked", "yes");
    }
    Game::AnalysisTutorial* tutorial = Game::AnalysisTutorial::instance;
    if (level == "Analysis_Tutorial" && tutorial != nullptr && ++g_SceneFrames == 2)
    {
        const auto page = [&] {
            return "page " + std::to_string(tutorial->tut_index) + ": " +
                   Visibility({{"text", tutorial->lblTutorialText}, {"picture1", tutorial->tutorialImage1},
                               {"picture2", tutorial->tutorialImage2}, {"picture3", tutorial->tutorialImage3},
                               {"reassurance", tutorial->panelDontWorry}, {"loading", tutorial->panelLoading},
                               {"next", tutorial->btnNext}});
        };
        const KestoEngine::Vector2 size = tutorial->panelTutorial->get_Size();
        std::ostringstream fitted;
        fitted << size.x << " x " << std::round(size.y) << " at " << std::round(tutorial->panelTutorial->get_RelativePosition().x * 100) / 100;
        Found("tutorial panel", fitted.str());
        Found("tutorial 0", page() + " \"" + Game::GameUtf8(tutorial->lblTutorialText->get_Text()) + "\"");
        if (g_TapThrough)
            for (int tap = 1; tap <= 5; ++tap)
            {
                ButtonAt("UI Root/panelTutorial/btnNext")->DoClick();
                Found("tutorial " + std::to_string(tap), page());
            }
        Found("intro recorded", Game::BoolText(game->GetAnalysisIntroShown()));
        Found("looked", "yes");
    }
    Game::AnalysisUI* ui = Game::AnalysisUI::instance;
    if (level == "Analysis" && ui != nullptr && !ui->dfp_introDoorParent->get_IsVisible() && g_SceneFrames < 1000)
    {
        g_SceneFrames = 1000;
        Found("intro after the tutorial", Game::BoolText(ui->dfp_introPanelParent->get_IsVisible()));
    }
}
} // namespace

// The tutorial's first page as the player sees it: the microscope picture, the page's words, and
// the next button under them.
TEST_F(ClassificationRun, TheTutorialsFirstPageShowsItsPictureAndWords)
{
    const std::string home = Home("tutorial-frame");
    PrepareSave(home);
    g_LoadedScene = "Analysis_Tutorial";
    const std::string frameFile = home + "/frame.png";
    const std::vector<std::string> lines =
        Play(home, "tutorial-frame", std::string("wait log [AnalysisRun] looked") + kWithin + "1 quit\n",
             &LookAtLoadedScene, frameFile);
    if (!InParent())
        return;
    // 85% of the width, 9:16, centred.
    EXPECT_EQ(FoundValue(lines, "tutorial panel"), "637.5 x 1133 at 56.25");
    EXPECT_EQ(FoundValue(lines, "tutorial 0"),
              "page 0: text picture1 next \"Before you can upgrade a Quib you have to check what they are made up of.\"");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    // The next button, moved down under the words, is green; the picture is not the backdrop.
    const RGBAPixel backdrop = FramePixel(rgba, width, 20, 20);
    EXPECT_NE(FramePixel(rgba, width, 375, 330), backdrop) << "the picture";
    const RGBAPixel next = FramePixel(rgba, width, 300, 860);
    EXPECT_GT(next[1], next[0]) << "the next button";
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/analysis_tutorial_page.png", width, height, rgba);
}

// Tapped through, the tutorial shows its three pictured pages, the reassurance and the loading
// panel, records the intro as shown and opens the analysis scene, which then skips its intro.
TEST_F(ClassificationRun, TheTutorialsPagesLeadToTheAnalysisWhichSkipsItsIntro)
{
    const std::string home = Home("tutorial-flow");
    PrepareSave(home);
    g_LoadedScene = "Analysis_Tutorial";
    g_TapThrough = true;
    const std::vector<std::string> lines =
        Play(home, "tutorial-flow", std::string("wait log [AnalysisRun] intro after the tutorial") + kWithin + "1 quit\n",
             &LookAtLoadedScene);
    if (!InParent())
        return;
    const std::pair<const char*, const char*> expected[] = {
        {"tutorial 1", "page 1: text picture2 next"},
        {"tutorial 2", "page 2: text picture3 next"},
        {"tutorial 3", "page 3: reassurance next"},
        {"tutorial 4", "page 4: loading"},
        {"tutorial 5", "page 5: loading"},
        {"intro recorded", "True"},
        {"intro after the tutorial", "False"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(FoundValue(lines, name), value) << name;
}

// The info page in English: the title, the body of the table's paragraphs with the research
// page's link, the link's button placed over the link line.
TEST_F(ClassificationRun, TheInfoPageShowsTheResearchAndPlacesTheLinksButton)
{
    const std::string home = Home("info-frame");
    PrepareSave(home);
    g_LoadedScene = "AnalysisInfoPage";
    const std::string frameFile = home + "/frame.png";
    const std::vector<std::string> lines =
        Play(home, "info-frame", std::string("wait log [AnalysisRun] looked") + kWithin + "1 quit\n", &LookAtLoadedScene,
             frameFile);
    if (!InParent())
        return;
    EXPECT_EQ(FoundValue(lines, "info title"), "Game Info");
    const std::string body = FoundValue(lines, "info body");
    EXPECT_EQ(body.rfind("<p>Flipwell turns a game of Reversi into real help for cancer research.</p><p><b>Why slides?</b>"
                         "<br><br>",
                         0),
              0u)
        << body;
    EXPECT_NE(body.find("<p><a href=\xE2\x80\x9Chttps://www.example.org/kesto-game/about\xE2\x80\x9D color=#f6c94c>"
                        "www.example.org/kesto-game/about</a><br><br></p><p><br><br><br><br><br><br></p>"),
              std::string::npos)
        << body;
    // Pinned 50 above the bottom of the screen on its first visible frame.
    EXPECT_EQ(FoundValue(lines, "back button"), std::to_string(1334 - 100 - 50));
    const std::string link = FoundValue(lines, "link button");
    EXPECT_EQ(link.substr(0, link.find(" = ")), link.substr(link.find(" = ") + 3)) << link;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    // The body's dark frame under the title, and the orange way back at the bottom.
    const RGBAPixel frame = FramePixel(rgba, width, 40, 600);
    EXPECT_LT(frame[0] + frame[1] + frame[2], 3 * 128) << "the body's frame";
    const RGBAPixel back = FramePixel(rgba, width, 300, 1250);
    EXPECT_GT(back[0], back[2]) << "the way back";
    // The link reads on the frame: its strongest pixel stands out from the dark blue by the
    // contrast asked of small text (4.5 to 1; a pure red reaches under 3).
    RGBAPixel strongest = frame;
    for (int y = 676; y < 712; ++y)
        for (int x = 45; x < 570; ++x)
            if (const RGBAPixel pixel = FramePixel(rgba, width, x, y);
                RelativeLuminance(pixel) > RelativeLuminance(strongest))
                strongest = pixel;
    EXPECT_GE((RelativeLuminance(strongest) + 0.05) / (RelativeLuminance(frame) + 0.05), 4.5)
        << static_cast<int>(strongest[0]) << " " << static_cast<int>(strongest[1]) << " " << static_cast<int>(strongest[2]);
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/analysis_info_page.png", width, height, rgba);
}

namespace
{
// Whether the analysis was entered from the world map, which the world map records as it sends
// the player there (the hook stands in for it).
bool g_FromTheWorld = false;

void SendFromTheWorldOrNot(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    if (Game::GameManager::instance != nullptr && !g_TapsSent && level == "Start")
        Game::GameManager::instance->DirectlyGoneIntoSlideAnalysisFromWorld = g_FromTheWorld;
    SentToAnalysis(g_TapsSent, level);
}
} // namespace

// The player's taps from a finished slide's thanks panel through "more info" to the info page,
// whose way back leads to the world when the analysis came from there, else on to Reversi.
TEST_F(ClassificationRun, TheInfoPagesWayBackLeadsToTheWorldItCameFromOrOnToReversi)
{
    const char* answers = "UI Root/panelMain/panelMainQuestion/panel2Buckets/btnAnswer_";
    for (const auto& [fromTheWorld, next] : {std::pair{true, "World"}, std::pair{false, "Reversi-NewUI"}})
    {
        SCOPED_TRACE(next);
        const std::string name = std::string("info-way-back-") + next;
        const std::string home = Home(name);
        PrepareSave(home);
        g_FromTheWorld = fromTheWorld;
        const std::string script = std::string("wait log [Control] ShowQuestion(0)") + kWithin + "16 tap " + answers +
                                   "2\n" + "wait log [Analysis:g] PostClassification successful." + kWithin +
                                   "4 tap UI Root/panelThanks/btnMoreInfo\n" + "wait scene AnalysisInfoPage" + kWithin +
                                   "4 tap UI Root/infoPanel/btnBack\n" + "wait scene " + next + kWithin + "2 quit\n";
        const std::vector<std::string> lines = Play(home, name, script, &SendFromTheWorldOrNot);
        if (!InParent())
            continue;
        EXPECT_TRUE(AnyLineHolds(lines, "[Scene] Previous: AnalysisInfoPage, Next: " + std::string(next)));
        EXPECT_FALSE(AnyLineHolds(lines, "-input:"));
    }
}
} // namespace ClassificationRunTests
