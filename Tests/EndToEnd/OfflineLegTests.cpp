// The journey's offline leg: the stand-in's service goes offline while the player analyses (once
// the control slides are done), so the group slide's post fails; the game keeps the classification
// in its offline buffer and goes on (the thanks panel, Reversi, the won level), sending nothing
// while the slide buffer has room. The stand-in then stops and comes back on its port with its
// state; the game's next start fills the slide buffer and only then sends the buffered
// classification, which the stand-in accepts once, leaving the buffer empty. And a save damaged
// by hand: the game loads what it can, with the store's warnings, and plays on from it.
#include "Kits/Prefs/PrefsStore.h"
#include "Tests/EndToEnd/Journey.h"
#include "Tests/EndToEnd/JourneySave.h"
#include "Tests/EndToEnd/JourneyStageSuite.h"
#include "Tests/EndToEnd/KillRestartRun.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Window/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace EndToEnd
{
namespace
{
constexpr char kPosted[] = "[Analysis:g] PostClassification successful.";
constexpr char kResent[] = "PostClassification successful, so item is being removed from buffer.";
constexpr char kResendAsked[] = "RunOfflineSubmissionChecks - Submissions required...";
constexpr char kControlDone[] = "it's a control slide.";
constexpr char kSlideDownloaded[] = "DownloadSlide successful. (buffer index";

int Accepted(const JourneyStage& stage, const std::string& subject)
{
    int accepted = 0;
    for (const HostPropertyListValue& record :
         StandInTests::ParseJson(StandInTests::Get(stage.BaseUrl() + "/_standin/requests").body).elements)
        if (StandInTests::TextOf(record, "path").find("/classifications") != std::string::npos &&
            StandInTests::IntegerOf(record, "status") == 201 &&
            record.Find("fields")->elements.at(0).elements.at(1).text == subject)
            ++accepted;
    return accepted;
}

// The client's lines of a run, for a failure message.
std::string Sketch(const JourneyRunResult& run)
{
    std::string sketch;
    for (const std::string& line : run.log)
        if (line.find("[Analysis") != std::string::npos || line.find("[WebRequest]") != std::string::npos ||
            line.find("[Scene]") != std::string::npos || line.find("-input") != std::string::npos)
            sketch += line.substr(0, 160) + "\n";
    return sketch.size() > 20000 ? sketch.substr(sketch.size() - 20000) : sketch;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(part);
    return parts;
}

std::string JoinList(const std::vector<std::string>& parts)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? "," : "") + parts[i];
    return text;
}

// A device that has played on for a while: the empty slots of the slide buffer filled with the
// dataset's subjects and their pictures from the stand-in, as downloads would have, but for the
// last two (filling all fifty one download a tick takes minutes of the run's frames).
void FillSlideBufferButTwo(const std::string& home, const std::string& baseUrl, const std::string& name)
{
    const HostPropertyListValue manifest = StandInTests::ParseJson(StandInTests::Get(baseUrl + "/_standin/manifest").body);
    const HostPropertyListValue* dataset = nullptr;
    for (const HostPropertyListValue& candidate : manifest.Find("datasets")->elements)
        if (StandInTests::TextOf(candidate, "name") == name)
            dataset = &candidate;
    ASSERT_NE(dataset, nullptr);
    const std::vector<HostPropertyListValue>& subjects = dataset->Find("subjects")->elements;
    PrefsStore store(home + "/Documents", [](PrefsStore::Severity, const std::string& message) { ADD_FAILURE() << message; });
    std::vector<std::string> statuses = SplitList(store.GetString("cellaraSlideStatus", ""));
    std::vector<std::string> ids = SplitList(store.GetString("cellaraSlideIDs", ""));
    std::vector<std::string> workflows = SplitList(store.GetString("cellaraSlideWorkflowIDs", ""));
    std::vector<std::string> cellaraIds = SplitList(store.GetString("cellaraSlideCellaraIDs", ""));
    ASSERT_EQ(statuses.size(), 50u);
    ids.resize(50);
    workflows.resize(50);
    cellaraIds.resize(50);
    std::vector<size_t> empty;
    for (size_t slot = 0; slot < statuses.size(); ++slot)
        if (statuses[slot] != "1")
            empty.push_back(slot);
    ASSERT_GT(empty.size(), 2u);
    for (size_t i = 0; i + 2 < empty.size(); ++i)
    {
        const size_t slot = empty[i];
        const HostPropertyListValue& subject = subjects[(subjects.size() - 1 - i) % subjects.size()];
        statuses[slot] = "1";
        ids[slot] = StandInTests::TextOf(subject, "id");
        workflows[slot] = StandInTests::TextOf(*dataset, "workflow_id");
        cellaraIds[slot] = StandInTests::TextOf(subject, "cellara_id");
        std::ofstream(home + "/Documents/" + std::to_string(slot) + ".jpg", std::ios::binary)
            << StandInTests::Get(StandInTests::TextOf(subject, "slide")).body;
    }
    store.SetString("cellaraSlideStatus", JoinList(statuses));
    store.SetString("cellaraSlideIDs", JoinList(ids));
    store.SetString("cellaraSlideWorkflowIDs", JoinList(workflows));
    store.SetString("cellaraSlideCellaraIDs", JoinList(cellaraIds));
    store.Flush();
}

class OfflineLeg : public JourneyStageSuite
{
};
} // namespace

TEST_F(OfflineLeg, TheClassificationWaitsInTheOfflineBufferAndReachesTheStandInOnceTheSlideBufferIsFull)
{
    JourneyDataset dataset;
    std::string error;
    ASSERT_TRUE(ReadServedDataset(s_Stage->BaseUrl(), dataset, error)) << error;
    // The journey to the Reversi scene (its levels are the other tests'), but for the group
    // slide's post, which fails.
    const Journey journey(dataset, {});
    std::string script = journey.ToTheWorld() + journey.TileTwelve() + journey.Analysis() + "10 quit\n";
    const size_t post = script.find(std::string("wait log ") + kPosted);
    ASSERT_NE(post, std::string::npos);
    script.replace(post, script.find(" within", post) - post, "wait log PostClassification error");
    // The service goes offline once the last control slide is done: its group slide is prepared
    // behind the thanks panel already.
    int controls = 0;
    const std::string faults = s_Stage->BaseUrl() + "/_standin/faults";
    const std::string home = EmptyHome("offline");
    const WatchedRun offline = PlayWatched(*s_Stage, home, "offline", script, std::nullopt, [&](const std::string& line) {
        if (line.find(kControlDone) != std::string::npos && ++controls == 3)
            EXPECT_EQ(StandInTests::Post(faults, "prefix=/service/&kind=offline").status, 201);
        return false;
    });
    ASSERT_EQ(offline.result.status, 0) << offline.error << Sketch(offline.result);
    EXPECT_TRUE(offline.result.Logged("[Analysis:b] Submitting classification for slide: " + journey.GroupSubject()));
    EXPECT_FALSE(offline.result.Logged(kPosted));
    // Offline, the game plays on: the thanks panel's Reversi button.
    EXPECT_TRUE(offline.result.Logged("[Scene] Previous: Analysis, Next: Reversi-NewUI"));
    // Nothing is resent while the slide buffer has room.
    EXPECT_FALSE(offline.result.Logged(kResendAsked));
    const JourneySave kept = ReadJourneySave(home);
    EXPECT_TRUE(kept.warnings.empty()) << kept.warnings.front();
    ASSERT_EQ(kept.offlineEntries.size(), 1u);
    EXPECT_EQ(SubjectOfOfflineEntry(kept.offlineEntries[0]), journey.GroupSubject());
    EXPECT_EQ(Accepted(*s_Stage, journey.GroupSubject()), 0);
    EXPECT_EQ(kept.slidesAnalysed, 4);

    // The stand-in stops and comes back with what it knew; the game's next visit sends the
    // classification, after the slide buffer's last empty slots are filled.
    ASSERT_TRUE(s_Stage->RestartService(error)) << error;
    FillSlideBufferButTwo(home, s_Stage->BaseUrl(), dataset.name);
    const WatchedRun online = PlayWatched(*s_Stage, home, "online",
                                          BackToTheWorld(std::string("wait log ") + kResent + " within 4000\n1 quit\n"),
                                          std::nullopt);
    ASSERT_EQ(online.result.status, 0) << online.error << Sketch(online.result);
    const int resend = online.result.LineOf(kResendAsked);
    ASSERT_GE(resend, 0);
    int lastDownload = -1;
    int downloads = 0;
    for (int line = online.result.LineOf(kSlideDownloaded); line >= 0; line = online.result.LineOf(kSlideDownloaded, line))
    {
        lastDownload = line;
        ++downloads;
    }
    EXPECT_EQ(downloads, 2);
    EXPECT_LT(lastDownload, resend) << "a slide was fetched after the resend: the buffer was not full";
    const JourneySave sent = ReadJourneySave(home);
    EXPECT_TRUE(sent.warnings.empty()) << sent.warnings.front();
    EXPECT_TRUE(sent.offlineEntries.empty()) << sent.offlineEntries.front();
    EXPECT_TRUE(sent.readySlotsWithoutWholeImage.empty()) << sent.readySlotsWithoutWholeImage.front();
    EXPECT_EQ(Accepted(*s_Stage, journey.GroupSubject()), 1);
}

// A save with entries damaged by hand (a value that is not its type's, an entry of too many
// fields, an unknown type): the store warns of each, the game keeps the rest (the story read, the
// sound switched off) and reaches the world map.
TEST_F(OfflineLeg, ASaveDamagedByHandLoadsWhatItCanWithTheStoresWarnings)
{
    const std::string home = EmptyHome("damaged");
    std::filesystem::create_directories(home + "/Documents");
    std::ofstream(home + "/Documents/PlayerPrefs.txt")
        << "currentStoryProgress : 1 : System.Int32 ; worldTutorialStage : lots : System.Int32 ; "
           "slidesAnalysed : 3 : extra : System.Int32 ; potions : 15,0,0,0,0,0,0 : System.Strange ; "
           "soundOn : False : System.Boolean\n";
    const WatchedRun run = PlayWatched(*s_Stage, home, "damaged", BackToTheWorld("20 quit\n"), std::nullopt);
    ASSERT_EQ(run.result.status, 0) << run.error << run.result.Tail();
    EXPECT_TRUE(run.result.Logged("skipped the entry of key \"worldTutorialStage\"")) << run.result.Tail();
    EXPECT_TRUE(run.result.Logged("parameterContent has 4 elements"));
    EXPECT_TRUE(run.result.Logged("Unsupported type: System.Strange"));
    const JourneySave save = ReadJourneySave(home);
    EXPECT_EQ(save.storyProgress, 1);
    PrefsStore store(home + "/Documents", [](PrefsStore::Severity, const std::string&) {});
    EXPECT_FALSE(store.GetBool("soundOn", true)) << "a sound entry beside the damaged ones was lost";
}
} // namespace EndToEnd
