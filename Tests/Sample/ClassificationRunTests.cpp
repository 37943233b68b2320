// The built game's classification client as the player runs it: headless on the pinned clock
// (-app, -frametime) beside kesto-service, whose "classification" settings it finds in the
// application's "Services.json". A first run signs up, chooses the dataset and fills slots; a
// second run on the same data folder logs in, restores the buffer and fills on. Killed with
// SIGKILL at seeded moments of the sign-up and the downloads and started again, the game finds a
// save that reads without a warning, a whole JPEG behind every slot saved "1" and either no
// configuration or the whole of it, and fills on.
#include "Kits/Host/HostFolders.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Kits/Services/ServiceSettings.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/ServiceStandInProcess.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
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

struct StrictJpegError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Whether libjpeg reads the whole picture without a warning: a file cut short would be filled
// out by the decoder with a warning, which counts as not whole here.
bool IsWholeJpeg(const std::string& bytes)
{
    jpeg_decompress_struct info{};
    StrictJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = [](j_common_ptr common) { std::longjmp(reinterpret_cast<StrictJpegError*>(common->err)->jump, 1); };
    error.manager.output_message = [](j_common_ptr) {};
    if (setjmp(error.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(static_cast<size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    const bool whole = error.manager.num_warnings == 0 && info.output_width > 0;
    jpeg_destroy_decompress(&info);
    return whole;
}

// The seeded moment a run is killed at: the first of its markers that reaches its count of log
// lines.
struct Marker
{
    std::string text;
    int count;
};
std::vector<Marker> s_KillMarkers;
std::vector<int> s_KillCounts;

void KillAtMoment(ConsoleLevel, const char* text)
{
    for (size_t i = 0; i < s_KillMarkers.size(); ++i)
        if (std::strstr(text, s_KillMarkers[i].text.c_str()) != nullptr && ++s_KillCounts[i] == s_KillMarkers[i].count)
            std::raise(SIGKILL);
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
        if (GTEST_FLAG_GET(internal_run_death_test).empty())
            ASSERT_EQ(StandInTests::Post(Url("/_standin/reset"), "").status, 200);
    }

    static std::string Url(const std::string& path) { return "http://127.0.0.1:" + s_Port + path; }

    // The data folder of a test's device.
    static std::string Home(const std::string& name) { return std::string(std::getenv(kFolderVariable)) + "/" + name; }
    static std::string Documents(const std::string& home) { return home + "/Documents"; }

    [[noreturn]] static void RunGame(const std::string& home, const std::string& script, const std::string& console)
    {
        std::vector<std::string> arguments = {"-app", s_Application, "-headless", "-frames", std::to_string(kMostFrames),
                                              "-frametime", "0.25"};
        if (!script.empty())
            arguments.insert(arguments.end(), {"-input", script});
        SetHostUserDataFolder(home);
        RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{});
    }

    // The run's console, its exit status 0.
    std::vector<std::string> Play(const std::string& home, const std::string& name, const std::string& script)
    {
        const std::string scriptFile = home + "/" + name + ".txt";
        const std::string console = home + "/" + name + ".console.txt";
        std::filesystem::create_directories(home);
        std::ofstream(scriptFile) << script;
        EXPECT_EXIT(RunGame(home, scriptFile, console), ::testing::ExitedWithCode(0), "");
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
} // namespace ClassificationRunTests
