// The slide buffer against kesto-service: three control slides, then the group's subjects,
// fill "0.jpg", "1.jpg", ... with status "1" and the four saved lists of 50; a full buffer
// serves the resend instead. The buffer tick's gates: silent in the Reversi scene, under the
// connection override or while a request is in progress, capped outside the analysis scene.
// Every fault of the stand-in on every request ends that request with its error line and
// writes nothing outside the data folder, and the next tick goes on.
#include "Game/Shell/ConfigParams.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/KeyCode.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Analysis/ClassificationFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace ClassificationBufferTests
{
namespace
{
using ClassificationBuffer = ClassificationTest;

// One slide a buffer tick (4 s) and the dataset's download before them.
constexpr int kFillFrames = 1200;

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Whether the file holds a JPEG the engine decodes.
bool IsDecodableJpeg(const std::string& path)
{
    const std::string bytes = FileBytes(path);
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Elements());
    auto* picture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    picture->ctor(2, 2);
    const bool decoded = picture->LoadImage(array) && picture->get_width() > 2;
    KestoEngine::Object::DestroyImmediate(picture);
    return decoded;
}
} // namespace

TEST_F(ClassificationBuffer, ThreeControlSlidesThenGroupSubjectsFillTheFiftySlots)
{
    SetScene("Analysis");
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->GetFirstDirtyBufferSlotForNewImage() < 0; }, kFillFrames));
    const HostPropertyListValue manifest = Manifest();
    const HostPropertyListValue& dataset = DatasetOf(manifest, "red_membranes");
    std::set<std::string> subjects;
    for (const HostPropertyListValue& subject : dataset.Find("subjects")->elements)
        subjects.insert(StandInTests::TextOf(subject, "id"));

    const std::vector<std::string> ids = SplitList(SavedValue("cellaraSlideIDs"));
    const std::vector<std::string> statuses = SplitList(SavedValue("cellaraSlideStatus"));
    const std::vector<std::string> workflows = SplitList(SavedValue("cellaraSlideWorkflowIDs"));
    const std::vector<std::string> cellaraIds = SplitList(SavedValue("cellaraSlideCellaraIDs"));
    for (const std::vector<std::string>* list : {&ids, &statuses, &workflows, &cellaraIds})
        ASSERT_EQ(list->size(), 50u);
    for (int slot = 0; slot < 50; ++slot)
    {
        SCOPED_TRACE(slot);
        const size_t i = static_cast<size_t>(slot);
        EXPECT_EQ(statuses[i], "1");
        if (slot < 3)
            EXPECT_EQ(ids[i], "control" + std::to_string(slot + 1) + "-red_membranes");
        else
            EXPECT_EQ(subjects.count(ids[i]), 1u) << ids[i];
        EXPECT_EQ(workflows[i], StandInTests::TextOf(dataset, "workflow_id"));
        EXPECT_FALSE(cellaraIds[i].empty());
        EXPECT_TRUE(IsDecodableJpeg(Documents() + "/" + std::to_string(slot) + ".jpg"));
        EXPECT_EQ(Utf8(client->GetSlideIDAtIndex(slot)), ids[i]);
    }
    EXPECT_TRUE(LoggedContaining("[Analysis:b] [Control] numControlSlidesQueued=3. Retreiving a control slide, URL: " +
                                 Url("/host/red_membranes/control/control3.json")));
    EXPECT_EQ(game->numControlSlidesQueued, 3);
    // Each control slide's file gave its known answers, saved with the buffer.
    const std::vector<std::string> known = SplitList(Utf8(Game::CelManager::GetControlSlideAnswersPrefsString()));
    ASSERT_EQ(known.size(), 5u);
    for (const HostPropertyListValue& control : dataset.Find("controls")->elements)
        EXPECT_EQ(known.at(static_cast<size_t>(StandInTests::IntegerOf(control, "number") - 1)),
                  StandInTests::TextOf(control, "answers"));
    EXPECT_EQ(SavedValue("controlSlideAnswers"), Utf8(Game::CelManager::GetControlSlideAnswersPrefsString()));
    EXPECT_EQ(client->GetSlideRetrievalStatus(), Game::SlideRetrievalStatus::Okay);
    // Subjects were asked one at a time.
    int subjectRequests = 0;
    for (const HostPropertyListValue& record : Recorded().elements)
        if (StandInTests::TextOf(record, "path").find("/subjects") != std::string::npos)
        {
            ++subjectRequests;
            EXPECT_EQ(record.Find("query")->elements[0].elements[1].text, "1");
        }
    EXPECT_EQ(subjectRequests, 47);

    // A full buffer serves the resend of classifications instead.
    ClearLog();
    ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: RunOfflineSubmissionChecks", 40));
    EXPECT_FALSE(LoggedContaining("GetSubjects_GetGroups"));
    // The slots the scene takes out are filled again, the first empty one first.
    client->SetSlideStatusAtIndex(Text("0"), 7);
    client->SetSlideStatusAtIndex(Text("0"), 9);
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 7)", 40));
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 9)", 40));
}

TEST_F(ClassificationBuffer, TheBufferTickWaitsSilentlyInReversiUnderTheOverrideAndDuringARequest)
{
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 200));
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 0)", kFillFrames));
    ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 40));
    struct Case
    {
        const char* name;
        std::function<void()> enter;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Reversi", [] { SetScene("Reversi-NewUI"); }, [] { SetScene("Start"); }},
        {"override",
         [&] {
             SetKey(static_cast<int32_t>(KestoEngine::KeyCode::LeftShift), true);
             SetKey(static_cast<int32_t>(KestoEngine::KeyCode::C), true);
             Frame();
             SetKey(static_cast<int32_t>(KestoEngine::KeyCode::C), false);
             Frame();
             SetKey(static_cast<int32_t>(KestoEngine::KeyCode::LeftShift), false);
         },
         [&] { client->connectionOverride = false; }},
        {"request in progress", [&] { client->set_webRequestInProgress(true); },
         [&] { client->set_webRequestInProgress(false); }},
        {"no network", [] { SetReachable(false); }, [] { SetReachable(true); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ClearLog();
        test.enter();
        // Five buffer intervals: nothing of the buffer tick, not even a line.
        for (int frame = 0; frame < 80; ++frame)
            Frame();
        EXPECT_FALSE(LoggedContaining("Routine RunBufferChecks"));
        EXPECT_FALSE(LoggedContaining("Maximum number of slides"));
        EXPECT_FALSE(LoggedContaining("GetSubjects_"));
        test.leave();
        ASSERT_TRUE(RunUntilLogged("[WebRequest] In progress: Routine RunBufferChecks", 40));
        ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 100));
    }
}

TEST_F(ClassificationBuffer, TheOverrideIsToggledByShiftCAndSendsEveryRequestToTheTestAddress)
{
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 200));
    ClearLog();
    SetKey(static_cast<int32_t>(KestoEngine::KeyCode::LeftShift), true);
    SetKey(static_cast<int32_t>(KestoEngine::KeyCode::C), true);
    Frame();
    SetKey(static_cast<int32_t>(KestoEngine::KeyCode::C), false);
    Frame();
    EXPECT_TRUE(LoggedContaining("[Analysis] connectionOverride: True"));
    ASSERT_TRUE(RunUntil([&] { return LoggedContaining("[Analysis:y] Internet connectivity lost."); }, 20));
    EXPECT_FALSE(client->HasInternetConnectivity());
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_EQ(CountContaining("Internet connectivity lost."), 1);
    const size_t asked = Recorded().elements.size();
    client->DoGetProjectAfterDelay();
    ASSERT_TRUE(RunUntilLogged("[Analysis:r] GetProject error: ", 40));
    EXPECT_TRUE(LoggedContaining("[Analysis:o] GetProject, URL: " + Url("/service/projects/sand_reef")));
    EXPECT_EQ(Recorded().elements.size(), asked);
    // Pressed again, it goes off and the connection is back at the next poll.
    SetKey(static_cast<int32_t>(KestoEngine::KeyCode::C), true);
    Frame();
    SetKey(static_cast<int32_t>(KestoEngine::KeyCode::C), false);
    EXPECT_TRUE(LoggedContaining("[Analysis] connectionOverride: False"));
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] Internet connectivity obtained.", 20));
}

TEST_F(ClassificationBuffer, OutsideTheAnalysisSceneTheMediumCapStopsFetchingUntilTheNextScene)
{
    // The game state takes the device's tier at start: a "Medium" device's graphics memory.
    struct MediumDevice
    {
        MediumDevice()
        {
            HostDeviceDescription device = HostCurrentDevice();
            device.graphicsMemoryMB = 256;
            SetHostDeviceDescription(device);
        }
        ~MediumDevice() { ResetHostDeviceDescription(); }
    } medium;
    StartClient();
    game->Quality = Text("Medium");
    ASSERT_TRUE(RunUntilLogged("[Analysis] Maximum number of slides cached this scene (20).", kFillFrames));
    // The cap counts downloads as they start: the last one may still be on its way.
    ASSERT_TRUE(RunUntil([&] { return client->get_slideDownloadsInProgress() == 0; }, kFillFrames));
    EXPECT_EQ(Game::ConfigParams::maxSlidesCachedPerScene, 20);
    EXPECT_EQ(client->slidesCachedThisScene, 20);
    EXPECT_EQ(client->GetFirstDirtyBufferSlotForNewImage(), 20);
    ClearLog();
    // Five buffer ticks: one each 17 frames of 0.25 s (the timer must pass 4 s).
    for (int frame = 0; frame < 5 * 17; ++frame)
        Frame();
    EXPECT_EQ(CountContaining("[Analysis] Maximum number of slides cached this scene (20)."), 5);
    EXPECT_FALSE(LoggedContaining("GetSubjects_"));
    // In the analysis scene there is no cap; a scene change starts the count again.
    SetScene("Analysis");
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 20)", 40));
    SetScene("World");
    Game::CelManager::NotifySceneChanged(Text("World"));
    EXPECT_EQ(client->slidesCachedThisScene, 0);
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 21)", 40));
}

// Each fault once on each of the client's requests in one run: every failed request logs its
// error line and ends, nothing lands outside the data folder, and the buffer fills on.
TEST_F(ClassificationBuffer, EveryFaultOnEveryRequestEndsThatRequestAndTheNextTickGoesOn)
{
    const HostPropertyListValue manifest = Manifest();
    const std::string group = StandInTests::TextOf(DatasetOf(manifest, "red_membranes"), "group_id");
    struct Request
    {
        std::string prefix;
        const char* errorLine;
        // The request's end, or null for the start-up requests that do not hold the flag.
        const char* finished;
        // Whether its answer is JSON, so that a malformed text reaches its reader.
        bool json;
    };
    const std::string service = "/service/projects/sand_reef";
    // The more particular prefixes first: the stand-in gives a request the first fault it matches.
    const Request requests[] = {
        {"/host/startup.json", "GetStartupJson error: ", "[WebRequest] Finished: StartupJson", true},
        {service + "/signup", "PostSignUp error: ", "[WebRequest] Finished: PostSignUp", true},
        {service + "/login", "PostLogin error: ", "[WebRequest] Finished: PostLogin error", true},
        {service + "/groups/" + group + "/subjects", "GetSubjects_GetSubject error: ", "[WebRequest] Finished: GetSubject error",
         true},
        {service + "/groups", "GetSubjects_GetGroups error: ", "[WebRequest] Finished: GetGroups error", true},
        {"/host/datasets.json", "GetSubjects_GetAwsDataSets error: ", "[WebRequest] Finished: GetAwsDataSets error", true},
        {"/host/red_membranes/red_membranes.json", "Get AWS config error: ", "[WebRequest] Finished: AWS config error", true},
        {"/host/red_membranes/images/", " image [", "[WebRequest] Finished: AWS ", false},
        {"/host/red_membranes/control/", "GetSubjects_GetSubject error: ", "[WebRequest] Finished: GetSubject error", true},
        {"/slides/", "DownloadSlide error: ", "[WebRequest] Finished: DownloadSlide error", false},
        {service, "GetProject error: ", nullptr, true},
    };
    const std::string kinds[] = {"kind=error&status=500", "kind=offline", "kind=drop", "kind=malformed&variant=not-json",
                                 "kind=malformed&variant=truncated"};
    for (const std::string& kind : kinds)
    {
        SCOPED_TRACE(kind);
        ASSERT_EQ(StandInTests::Post(Url("/_standin/reset"), "").status, 200);
        const bool truncated = kind.find("truncated") != std::string::npos;
        for (const Request& request : requests)
            if (request.json || !truncated)
                AddFault("prefix=" + request.prefix + "&" + kind + "&count=1");
        StartOver();
        ClearLog();
        StartClient();
        // The control slides come first (one of them fails), then the group's subjects.
        ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 3)", kFillFrames));
        for (const Request& request : requests)
        {
            if (truncated && !request.json)
                continue;
            SCOPED_TRACE(request.prefix);
            const int error = IndexOf(request.errorLine);
            ASSERT_GE(error, 0);
            if (request.finished != nullptr)
            {
                const int finished = IndexOf(request.finished, error - 3);
                EXPECT_GE(finished, error - 3);
                EXPECT_LE(finished, error + 3);
            }
        }
        EXPECT_EQ(StandInGet("/_standin/faults").body, "[]");
        // Only the save, the slots' pictures and the dataset's pictures are written, all in the
        // data folder.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder->Path()))
        {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory())
                EXPECT_EQ(entry.path().string(), Documents());
            else
                EXPECT_TRUE(entry.path().parent_path().string() == Documents() &&
                            (name == "PlayerPrefs.txt" || name.find(".jpg") != std::string::npos ||
                             name.rfind("red_membranes_", 0) == 0) &&
                            name.find(".part") == std::string::npos)
                    << entry.path();
        }
    }
}

// The retrieval status after a failed step tells a missing connection from a failing service.
TEST_F(ClassificationBuffer, AFailedStepWithoutConnectionSaysSo)
{
    StartClient();
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 0)", kFillFrames));
    AddFault("prefix=/service/projects/sand_reef/groups&kind=slow&mode=held&count=1");
    AddFault("prefix=/host/datasets.json&kind=offline&count=1");
    ASSERT_TRUE(RunUntil([&] { return HeldCount() > 0; }, 40));
    EXPECT_EQ(client->GetSlideRetrievalStatus(), Game::SlideRetrievalStatus::InProgress);
    // The connection goes while the groups are on their way; the dataset list then fails.
    SetReachable(false);
    StandInTests::Post(Url("/_standin/release"), "prefix=");
    ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: GetAwsDataSets error", 40));
    EXPECT_EQ(client->GetSlideRetrievalStatus(), Game::SlideRetrievalStatus::HadNoConnection);
}
} // namespace ClassificationBufferTests
