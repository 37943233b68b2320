// The dataset choice and its downloads: against kesto-service each list leads to the dataset its
// manifest names, whose configuration and pictures land in the persistent data folder; the
// choice's rules as a table over lists a small server of the test's serves; a configuration
// that fails to download leaves none held, so the next tick downloads it again; a picture whose
// name would lead out of the folder is refused.
#include "Game/Shell/AwsDatasetVersion.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Analysis/ClassificationFixture.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace ClassificationDatasetTests
{
namespace
{
using ClassificationDataset = ClassificationTest;

// A buffer tick every 4 s: a dataset's whole download within a minute of frames.
constexpr int kDownloadFrames = 400;

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool IsPng(const std::string& bytes)
{
    return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// Picture values of a configuration (3 characters or more), and the count the loading panel
// shows: two per question and one per answer picture.
struct Pictures
{
    std::vector<std::string> values;
    int32_t counted = 0;
};

Pictures PicturesOf(const HostPropertyListValue& configuration)
{
    Pictures pictures;
    auto add = [&](const std::string& value) {
        if (value.size() >= 3)
            pictures.values.push_back(value);
    };
    for (const HostPropertyListValue& question : configuration.elements)
    {
        pictures.counted += 2;
        add(StandInTests::TextOf(question, "q_image_url"));
        add(StandInTests::TextOf(*question.Find("help"), "help_image_url"));
        for (const HostPropertyListValue& answer : question.Find("answers")->elements)
        {
            const std::string value = StandInTests::TextOf(answer, "ans_image_url");
            add(value);
            pictures.counted += value.size() > 2 ? 1 : 0;
        }
    }
    return pictures;
}

std::string SmallPng()
{
    auto* picture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    picture->ctor(4, 4);
    lintra::ArrayOf<uint8_t>* bytes = picture->EncodeToPNG();
    std::string png(reinterpret_cast<const char*>(bytes->Elements()), static_cast<size_t>(bytes->Length()));
    KestoEngine::Object::DestroyImmediate(picture);
    return png;
}
} // namespace

TEST_F(ClassificationDataset, EachListLeadsToItsDatasetWhoseContentLandsInTheDataFolder)
{
    const HostPropertyListValue manifest = Manifest();
    struct Case
    {
        Game::AwsDatasetVersion version;
        const char* list;
    };
    const Case cases[] = {{Game::AwsDatasetVersion::Production, "datasets.json"},
                          {Game::AwsDatasetVersion::Dev, "datasets-dev.json"},
                          {Game::AwsDatasetVersion::Simple, "datasets-simple.json"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.list);
        const std::string chosen = StandInTests::TextOf(*manifest.Find("chosen"), test.list);
        ASSERT_FALSE(chosen.empty());
        StartOver();
        ClearLog();
        StartClient();
        game->awsDatasetVersion = test.version;
        ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: AWS data TX finished", kDownloadFrames));
        EXPECT_TRUE(LoggedContaining("[Analysis] Priority group (Kelmo): [" + chosen + " active=True]"));
        EXPECT_TRUE(LoggedContaining("[Analysis] Priority group (Cellara): [" + chosen + " state=active"));

        const std::string text = StandInGet("/host/" + chosen + "/" + chosen + ".json").body;
        const Pictures pictures = PicturesOf(StandInTests::ParseJson(text));
        EXPECT_EQ(client->awsImagesTotal, pictures.counted);
        EXPECT_EQ(client->awsImagesLoaded, static_cast<int32_t>(pictures.values.size()));
        for (const std::string& value : pictures.values)
            EXPECT_TRUE(IsPng(FileText(Documents() + "/" + value))) << value;
        EXPECT_EQ(Utf8(client->GetJSON()), text);
        EXPECT_TRUE(game->awsSupportContentDownloadedForCurrentDataset);
        EXPECT_FALSE(client->awsSupportContentDownloadInProgress);
        for (const HostPropertyListValue& dataset : manifest.Find("datasets")->elements)
            if (StandInTests::TextOf(dataset, "name") == chosen)
                EXPECT_EQ(Utf8(client->currentGroupID), StandInTests::TextOf(dataset, "group_id"));
    }
}

// The choice over lists of the test's: among active datasets whose group is an active service
// group with slides, the smallest priority, the earlier one on a tie; group IDs match ignoring
// case; "active" false leaves a dataset out and the text "False" does not.
TEST_F(ClassificationDataset, TheSmallestPriorityWhoseGroupIsActiveWithSlidesIsChosen)
{
    struct Case
    {
        const char* name;
        const char* chosen;
    };
    auto group = [](const char* id, const char* name, const char* state, int active) {
        return std::string("{\"id\":\"") + id + "\",\"name\":\"" + name + "\",\"state\":\"" + state +
               "\",\"stats\":{\"active\":" + std::to_string(active) + ",\"complete\":0}}";
    };
    const std::string groups = "[" + group("g1", "one", "active", 9) + "," + group("G2", "two", "active", 9) + "," +
                               group("g3", "three", "inactive", 9) + "," + group("g4", "four", "active", 0) + "]";
    auto dataset = [](const char* name, const char* id, const char* active, int priority) {
        return std::string("{\"name\":\"") + name + "\",\"id\":\"" + id + "\",\"config_url\":\"CONFIG\",\"active\":" +
               active + ",\"priority\":" + std::to_string(priority) + "}";
    };
    const std::map<std::string, std::string> lists = {
        {"smaller", "[" + dataset("one", "g1", "true", 3) + "," + dataset("two", "G2", "true", 1) + "]"},
        {"tie", "[" + dataset("one", "g1", "true", 2) + "," + dataset("two", "G2", "true", 2) + "]"},
        {"inactive group", "[" + dataset("three", "g3", "true", 0) + "," + dataset("one", "g1", "true", 5) + "]"},
        {"no slides", "[" + dataset("four", "g4", "true", 0) + "," + dataset("two", "G2", "true", 5) + "]"},
        {"switched off", "[" + dataset("one", "g1", "false", 0) + "," + dataset("two", "G2", "true", 5) + "]"},
        {"False text", "[" + dataset("one", "g1", "\"False\"", 0) + "," + dataset("two", "G2", "true", 5) + "]"},
        {"case", "[" + dataset("two", "g2", "true", 0) + "," + dataset("one", "G1", "true", 5) + "]"},
    };
    const Case cases[] = {{"smaller", "two"},   {"tie", "one"},          {"inactive group", "one"}, {"no slides", "two"},
                          {"switched off", "two"}, {"False text", "one"}, {"case", "two"}};
    std::string current;
    const std::string configuration =
        R"([{"text":"Is it stained?","q_image_url":"","help":{"text":"Look","help_image_url":""},"answers":[{"text":"Yes","ans_image_url":""}]}])";
    LocalHTTPServer server([&](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
        std::string body = "{}";
        if (request.target.find("/groups") != std::string::npos)
            body = groups;
        else if (request.target.find("datasets.json") != std::string::npos)
        {
            body = lists.at(current);
            for (size_t at = body.find("CONFIG"); at != std::string::npos; at = body.find("CONFIG"))
                body.replace(at, 6, "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/host/");
        }
        else if (request.target.rfind("/host/", 0) == 0 && request.target.find(".json") != std::string::npos)
            body = configuration;
        reply.Respond(200, "OK", {{"Content-Type", "application/json"}}, body);
    });
    ASSERT_TRUE(server.IsListening());
    EditSettings([&](Kits::ClassificationSection& section) {
        section.liveBaseURL = server.URL("/service/");
        section.hostDataURL = server.URL("/host/");
    });
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        current = test.name;
        StartOver();
        ClearLog();
        StartClient();
        ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: AWS data TX finished", kDownloadFrames));
        EXPECT_TRUE(LoggedContaining(std::string("[Analysis] Priority group (Kelmo): [") + test.chosen + " active="));
        EXPECT_EQ(Utf8(client->lastSelectedDatasetName), test.chosen);
        EXPECT_EQ(Utf8(client->GetJSON()), configuration);
    }
}

// A new dataset's configuration that fails to download leaves no configuration held (the old
// dataset's questions are never asked of the new group's slides), and the next tick downloads
// it again.
TEST_F(ClassificationDataset, AFailedConfigurationDownloadLeavesNoneHeldAndTheNextTickDownloadsItAgain)
{
    StartClient();
    game->awsDatasetVersion = Game::AwsDatasetVersion::Dev;
    ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: AWS data TX finished", kDownloadFrames));
    const std::string old = Utf8(client->GetJSON());
    ASSERT_GT(old.size(), 10u);

    // The production list leads to another dataset, whose configuration fails once.
    AddFault("prefix=/host/red_membranes/red_membranes.json&kind=error&status=500&count=1");
    client->set_awsDatasetVersion(Game::AwsDatasetVersion::Production);
    ClearLog();
    ASSERT_TRUE(RunUntilLogged("[Analysis:r] Get AWS config error: ", kDownloadFrames));
    EXPECT_TRUE(LoggedContaining("[Analysis:b] New dataset required: red_membranes"));
    EXPECT_TRUE(LoggedContaining("[WebRequest] Finished: AWS config error"));
    EXPECT_EQ(Utf8(client->GetJSON()), "");
    EXPECT_EQ(SavedValue("awsJSON"), "");
    EXPECT_FALSE(client->awsSupportContentDownloadInProgress);
    for (const std::string& status : SplitList(SavedValue("cellaraSlideStatus")))
        EXPECT_EQ(status, "0");

    ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: AWS data TX finished", kDownloadFrames));
    EXPECT_TRUE(LoggedContaining("[Analysis:b] Refreshed dataset required because JSON wasn't good: red_membranes"));
    EXPECT_EQ(Utf8(client->GetJSON()), StandInGet("/host/red_membranes/red_membranes.json").body);
    EXPECT_NE(Utf8(client->GetJSON()), old);
}

// A picture named out of the data folder, an absolute name or a ".." segment, is a failed
// download: nothing is written outside the folder and the next tick tries again.
TEST_F(ClassificationDataset, APictureNamedOutOfTheDataFolderIsRefused)
{
    const std::string png = SmallPng();
    std::string value;
    LocalHTTPServer server([&](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
        if (request.target.find("/images/") != std::string::npos)
        {
            reply.Respond(200, "OK", {{"Content-Type", "image/png"}}, png);
            return;
        }
        std::string body = "{}";
        if (request.target.find("/groups") != std::string::npos)
            body = R"([{"id":"g1","name":"one","state":"active","stats":{"active":4}}])";
        else if (request.target.find("datasets.json") != std::string::npos)
            body = R"([{"name":"one","id":"g1","active":true,"priority":1,"config_url":")" + server.URL("/host/one/") + "\"}]";
        else if (request.target.find("one.json") != std::string::npos)
            body = R"([{"text":"Q","q_image_url":")" + value + R"(","help":{"help_image_url":""},"answers":[]}])";
        reply.Respond(200, "OK", {{"Content-Type", "application/json"}}, body);
    });
    ASSERT_TRUE(server.IsListening());
    EditSettings([&](Kits::ClassificationSection& section) {
        section.liveBaseURL = server.URL("/service/");
        section.hostDataURL = server.URL("/host/");
    });
    const std::string outside = *folder / "escaped.png";
    for (const std::string& name : {std::string("../escaped.png"), std::string("sub/../../escaped.png"), outside})
    {
        SCOPED_TRACE(name);
        value = name;
        StartOver();
        ClearLog();
        StartClient();
        ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: AWS question image error", kDownloadFrames));
        EXPECT_TRUE(LoggedContaining("[Analysis:r] AWS question image [0] error: the picture's name \"" + name +
                                     "\" leads outside the data folder"));
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_EQ(Utf8(client->GetJSON()), "");
        ASSERT_TRUE(RunUntilLogged("[Analysis] NotifyNewDatasetDownloadAttemptComplete(False)", kDownloadFrames));
    }
    // A plain name is stored.
    value = "inside.png";
    StopClient();
    StartClient();
    ASSERT_TRUE(RunUntilLogged("[WebRequest] Finished: AWS data TX finished", kDownloadFrames));
    EXPECT_TRUE(IsPng(FileText(Documents() + "/inside.png")));
}
} // namespace ClassificationDatasetTests
