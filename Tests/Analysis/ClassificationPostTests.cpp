// The classification post and its offline buffer against kesto-service: the form's seven fields
// in order with the saved user; the entry saved before the post goes out and removed only by the
// answer to that very post; a failed post keeps it, a full slide buffer resends one entry per
// buffer tick, passing over entries whose posts are in flight; a run that ends during a post
// finds the entry in its save and sends it later. The buffer's stored text as the resend reads it.
#include "Game/Analysis/OfflineBuffer.h"
#include "Tests/Analysis/ClassificationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ClassificationPostTests
{
namespace
{
using ClassificationPost = ClassificationTest;

constexpr const char* kClassifications = "/service/projects/sand_reef/workflows/";

struct Subject
{
    std::string id;
    std::string workflow;
};

Subject NthSubject(const HostPropertyListValue& manifest, size_t n)
{
    const HostPropertyListValue& dataset = DatasetOf(manifest, "red_membranes");
    return {StandInTests::TextOf(dataset.Find("subjects")->elements.at(n), "id"), StandInTests::TextOf(dataset, "workflow_id")};
}

std::string Entry(const Subject& subject, const std::string& answers)
{
    std::string text = subject.id + "-" + subject.workflow;
    for (const char answer : answers)
        text += std::string("-") + answer;
    return text;
}

// The posts the stand-in recorded: each one's subject field and status.
std::vector<std::pair<std::string, int64_t>> Posts(const HostPropertyListValue& records)
{
    std::vector<std::pair<std::string, int64_t>> posts;
    for (const HostPropertyListValue& record : records.elements)
        if (StandInTests::TextOf(record, "path").rfind(kClassifications, 0) == 0)
            posts.emplace_back(record.Find("fields")->elements.at(0).elements.at(1).text,
                               StandInTests::IntegerOf(record, "status"));
    return posts;
}

// The buffer's entries as the resend reads them (a resend that found it empty left a blank).
std::vector<std::string> Buffered(const std::string& stored)
{
    return Game::OfflineElements(stored);
}

} // namespace

TEST(ClassificationOfflineBuffer, TheStoredTextReadsAsTheResendSeesIt)
{
    struct Case
    {
        const char* stored;
        bool holdsEntry;
        std::vector<std::string> elements;
    };
    const Case cases[] = {
        {"", false, {}},
        {" ", false, {}},
        // A whole entry under 20 characters is an entry.
        {"1-2-3-4-5-6-7,", true, {"1-2-3-4-5-6-7"}},
        // The blank of an earlier form of the buffer is no part of the subject.
        {" ,4000001-123-1-0-0-0-0,", true, {"4000001-123-1-0-0-0-0"}},
        {" 4000001-123-1-0-0-0-0,", true, {"4000001-123-1-0-0-0-0"}},
        {"abc-def,", false, {"abc-def"}},
        {"1-2-3-4-5-6-7-8,", false, {"1-2-3-4-5-6-7-8"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stored);
        EXPECT_EQ(Game::HoldsOfflineEntry(test.stored), test.holdsEntry);
        EXPECT_EQ(Game::OfflineElements(test.stored), test.elements);
    }
    Game::OfflineEntry entry;
    ASSERT_TRUE(Game::ReadOfflineEntry(" 4000001 -123-1-0-0-0-0", entry));
    EXPECT_EQ(entry.subjectId, "4000001");
    EXPECT_EQ(entry.answers[0], "1");

    // Exactly the element known by the key goes; the others keep their order.
    struct Removal
    {
        const char* stored;
        const char* key;
        const char* left;
    };
    const Removal removals[] = {
        {" ,1-2-3-4-5-6-7,8-9-1-0-0-0-0,", "1-2-3-4-5-6-7", "8-9-1-0-0-0-0,"},
        {"1-2-3-4-5-6-7,", "1-2-3-4-5-6-7", ""},
        {"1-2-3-4-5-6-7,8-9-1-0-0-0-0,1-2-3-4-5-6-7,", "1-2-3-4-5-6-7", "8-9-1-0-0-0-0,1-2-3-4-5-6-7,"},
        {"8-9-1-0-0-0-0,1-2-3-4-5-6-7,", "1-2-3-4-5-6-7", "8-9-1-0-0-0-0,"},
        {"8-9-1-0-0-0-0,", "1-2-3-4-5-6-7", "8-9-1-0-0-0-0,"},
    };
    for (const Removal& test : removals)
        EXPECT_EQ(Game::WithoutOfflineElement(test.stored, test.key), test.left) << test.stored;

    EXPECT_TRUE(Game::FitsOfflineBuffer({"4000001", "123", {"1", "0", "0", "0", "0"}}));
    EXPECT_FALSE(Game::FitsOfflineBuffer({"control1-red", "123", {"1", "0", "0", "0", "0"}}));
    EXPECT_FALSE(Game::FitsOfflineBuffer({"4000001", "1,2", {"1", "0", "0", "0", "0"}}));
}

TEST_F(ClassificationPost, AClassificationCarriesItsSevenFieldsInOrderAndIsSavedUntilTheServiceHasIt)
{
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 200));
    ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 40));
    const Subject subject = NthSubject(Manifest(), 0);
    const std::string user = SavedValue("cellaraUserID");
    ASSERT_FALSE(user.empty());

    // Three questions asked: the two not asked are "0".
    client->StartCoroutine(client->PostClassification(Text(subject.id), Text(subject.workflow), Text("2"), Text("1"),
                                                      Text("3"), Text("0"), Text("0"), false));
    // In the save before any answer can have come.
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), Entry(subject, "21300") + ",");
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] PostClassification successful.", 80));
    EXPECT_TRUE(LoggedContaining("[Analysis:o] PostClassification, URL: " + Url(kClassifications + subject.workflow +
                                                                               "/classifications")));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), "");

    const HostPropertyListValue records = Recorded();
    const HostPropertyListValue* posted = nullptr;
    for (const HostPropertyListValue& record : records.elements)
        if (StandInTests::TextOf(record, "path").rfind(kClassifications, 0) == 0)
            posted = &record;
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(StandInTests::IntegerOf(*posted, "status"), 201);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"classification[subject_ids][]", subject.id},
        {"classification[annotations][0][a-1]", "2"},
        {"classification[annotations][1][a-2]", "1"},
        {"classification[annotations][2][a-3]", "3"},
        {"classification[annotations][3][a-4]", "0"},
        {"classification[annotations][4][a-5]", "0"},
        {"classification[annotations][5][user_id]", user},
    };
    const std::vector<HostPropertyListValue>& fields = posted->Find("fields")->elements;
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_EQ(fields[i].elements[0].text, expected[i].first);
        EXPECT_EQ(fields[i].elements[1].text, expected[i].second);
    }

    // A subject ID that would split wrongly is posted but kept out of the buffer.
    ClearLog();
    client->StartCoroutine(client->PostClassification(Text("control1-red_membranes"), Text(subject.workflow), Text("1"),
                                                      Text("0"), Text("0"), Text("0"), Text("0"), false));
    EXPECT_TRUE(LoggedContaining("[Analysis:y] PostClassification: control1-red_membranes-" + subject.workflow +
                                 "-1-0-0-0-0 is posted but not kept in the offline buffer"));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), "");
    ASSERT_TRUE(RunUntilLogged("[Analysis:r] PostClassification error: ", 80));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), "");
}

TEST_F(ClassificationPost, OfflineThePostsStayBufferedAndOnlineEachBufferTickSendsOneAndRemovesExactlyIt)
{
    PrepareSaved("cellaraSlideStatus", FullSlideBuffer());
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 200));
    const HostPropertyListValue manifest = Manifest();
    const Subject first = NthSubject(manifest, 0);
    const Subject second = NthSubject(manifest, 1);
    const Subject third = NthSubject(manifest, 2);

    // The service is down: both posts fail, whatever `offline` said, and so does every resend.
    AddFault(std::string("prefix=") + kClassifications + "&kind=offline");
    client->StartCoroutine(client->PostClassification(Text(first.id), Text(first.workflow), Text("1"), Text("2"),
                                                      Text("0"), Text("0"), Text("0"), false));
    client->StartCoroutine(client->PostClassification(Text(second.id), Text(second.workflow), Text("2"), Text("0"),
                                                      Text("0"), Text("0"), Text("0"), true));
    ASSERT_TRUE(RunUntil([&] { return CountContaining("[Analysis:r] PostClassification error: ") >= 3; }, 200));
    EXPECT_TRUE(LoggedContaining("[Analysis] RunOfflineSubmissionChecks - Submissions required..."));
    EXPECT_EQ(Buffered(SavedValue("strCelOffLineBuffer")),
              (std::vector<std::string>{Entry(first, "12000"), Entry(second, "20000")}));

    // Online again, a third post is held open by the service while the resends go out: the first
    // tick sends the first entry, the next the second, and the held one is passed over.
    ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 80));
    ClearFaults();
    AddFault(std::string("prefix=") + kClassifications + "&kind=slow&mode=held&count=1");
    // The ticks wait until the held one is the third's.
    client->set_webRequestInProgress(true);
    client->StartCoroutine(client->PostClassification(Text(third.id), Text(third.workflow), Text("3"), Text("0"),
                                                      Text("0"), Text("0"), Text("0"), false));
    ASSERT_TRUE(RunUntil([&] { return HeldCount() == 1; }, 80));
    client->set_webRequestInProgress(false);
    ClearLog();
    ASSERT_TRUE(RunUntilLogged("[Analysis] PostClassification successful, so item is being removed from buffer.", 80));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), Entry(second, "20000") + "," + Entry(third, "30000") + ",");
    ClearLog();
    ASSERT_TRUE(RunUntilLogged("[Analysis] PostClassification successful, so item is being removed from buffer.", 80));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), Entry(third, "30000") + ",");
    // Only the held post's entry is left, and it is in flight: the ticks send nothing.
    ClearLog();
    ASSERT_TRUE(RunUntil([&] { return CountContaining("[WebRequest] Finished: RunOfflineSubmissionChecks") >= 2; }, 80));
    EXPECT_FALSE(LoggedContaining("PostClassification, URL"));

    ReleaseHeld();
    ASSERT_TRUE(RunUntilLogged("[Analysis] PostClassification successful, so item is being removed from buffer.", 80));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), "");
    // Each entry reached the service once it was up: one tick, one post.
    const std::vector<std::pair<std::string, int64_t>> posts = Posts(Recorded());
    std::vector<std::string> accepted;
    for (const auto& [id, status] : posts)
        if (status == 201)
            accepted.push_back(id);
    EXPECT_EQ(accepted, (std::vector<std::string>{third.id, first.id, second.id}));
}

TEST_F(ClassificationPost, ARunEndedWhileItsPostIsHeldOpenFindsTheClassificationSavedAndSendsItLater)
{
    PrepareSaved("cellaraSlideStatus", FullSlideBuffer());
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 200));
    const Subject subject = NthSubject(Manifest(), 3);
    AddFault(std::string("prefix=") + kClassifications + "&kind=slow&mode=held&count=1");
    client->StartCoroutine(client->PostClassification(Text(subject.id), Text(subject.workflow), Text("1"), Text("1"),
                                                      Text("0"), Text("0"), Text("0"), false));
    ASSERT_TRUE(RunUntil([&] { return HeldCount() == 1; }, 80));

    // The run ends with the answer still held: only what is on disk counts now.
    EndRun();
    EXPECT_EQ(Buffered(SavedValue("strCelOffLineBuffer")), std::vector<std::string>{Entry(subject, "11000")});
    ReleaseHeld();
    ClearLog();
    StartClient();
    ASSERT_TRUE(RunUntilLogged("[Analysis] PostClassification successful, so item is being removed from buffer.", 200));
    EXPECT_EQ(SavedValue("strCelOffLineBuffer"), "");
    // The held post reached the service too: a kill may send a classification twice, never lose it.
    int sent = 0;
    for (const auto& [id, status] : Posts(Recorded()))
        sent += id == subject.id && status == 201 ? 1 : 0;
    EXPECT_EQ(sent, 2);
}

TEST_F(ClassificationPost, DamagedAndBlankBufferTextsEndTheResendWithoutAPost)
{
    PrepareSaved("cellaraSlideStatus", FullSlideBuffer());
    StartClient();
    Frame();
    ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 80));
    struct Case
    {
        const char* stored;
        const char* stays;
        const char* logged;
        bool posts;
    };
    const Case cases[] = {
        {"x-y,1-2-3-4-5-6-7,", "1-2-3-4-5-6-7,", "[Analysis:r] RunOfflineSubmissionChecks: dropping \"x-y\"", false},
        {"short", " ", "[Analysis:r] RunOfflineSubmissionChecks: dropping \"short\"", false},
        {"", " ", "[WebRequest] Finished: RunOfflineSubmissionChecks", false},
        {"1-2-3-4-5-6-7,", "1-2-3-4-5-6-7,", "[Analysis] RunOfflineSubmissionChecks - Submissions required...", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stored);
        ClearLog();
        game->SetCelOffLineBuffer(Text(test.stored));
        client->set_webRequestInProgress(true);
        client->RunOfflineSubmissionChecks();
        EXPECT_EQ(Utf8(game->GetCelOffLineBuffer()), test.stays);
        EXPECT_TRUE(LoggedContaining(test.logged));
        EXPECT_EQ(LoggedContaining("PostClassification, URL"), test.posts);
        EXPECT_EQ(client->get_webRequestInProgress(), test.posts);
        ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 80));
    }
}
} // namespace ClassificationPostTests
