// The service's side of the game's protocol, walked by a libcurl client against kesto-service
// run as a child process: accounts, the project count, subjects with slides that decode, the
// classification form recorded as sent and counted in its subject's totals, and what a client
// would never send answered without harm.
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/ServiceStandIn/StandInImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StandInTests
{
namespace
{
constexpr const char* kBase = "/service/projects/sand_reef";
constexpr const char* kDevBase = "/service-dev/projects/sand_reef";
constexpr const char* kPassword = "Wq7nR2xa";

struct Account
{
    std::string key;
    std::string id;
};

Account SignUp(const std::string& url, const std::string& user, const std::string& password)
{
    const HttpResult result = Post(url, FormBody({{"username", user},
                                                  {"password", password},
                                                  {"email", user + "@standin.kesto.test"},
                                                  {"real_name", "Kelmo App User"}}));
    EXPECT_FALSE(result.Failed()) << result.code;
    const HostPropertyListValue answer = ParseJson(result.body);
    return {TextOf(answer, "api_key"), TextOf(answer, "id")};
}

struct Subject
{
    std::string id;
    std::string cellaraId;
    std::string workflow;
    std::string slide;
};

Subject FirstSubject(const HostPropertyListValue& subjects)
{
    EXPECT_FALSE(subjects.elements.empty());
    if (subjects.elements.empty())
        return {};
    const HostPropertyListValue& record = subjects.elements[0];
    return {TextOf(record, "id"), TextOf(record, "cellara_id"), record.Find("workflow_ids")->elements.at(0).text,
            record.Find("location")->members.begin()->second.text};
}

std::vector<std::pair<std::string, std::string>> ClassificationFields(const Subject& subject,
                                                                       const std::vector<std::string>& answers,
                                                                       const std::string& user)
{
    std::vector<std::pair<std::string, std::string>> fields = {{"classification[subject_ids][]", subject.id}};
    for (size_t i = 0; i < answers.size(); ++i)
        fields.emplace_back("classification[annotations][" + std::to_string(i) + "][a-" + std::to_string(i + 1) + "]",
                            answers[i]);
    fields.emplace_back("classification[annotations][5][user_id]", user);
    return fields;
}

int64_t Count(const HostPropertyListValue& totals, const std::string& key)
{
    const HostPropertyListValue* counts = totals.Find("metadata")->Find("answer_counts");
    const HostPropertyListValue* value = counts->Find(key);
    return value != nullptr ? value->integer : 0;
}

class ServiceProtocol : public StandInFixture
{
protected:
    std::string GroupSubjects(const std::string& dataset, int limit)
    {
        const std::string group = TextOf(Dataset(Manifest(), dataset), "group_id");
        return Url(std::string(kBase) + "/groups/" + group + "/subjects?limit=" + std::to_string(limit));
    }

    HostPropertyListValue Totals(const Subject& subject)
    {
        return ParseJson(Get(Url(std::string(kBase) + "/subjects/" + subject.cellaraId)).body);
    }

    std::string ClassificationsUrl(const Subject& subject)
    {
        return Url(std::string(kBase) + "/workflows/" + subject.workflow + "/classifications");
    }
};
} // namespace

TEST_F(ServiceProtocol, TheFirstSignUpMakesTheAccountAndTheLoginAnswersItsKeyForTheRightPasswordOnly)
{
    const Account made = SignUp(Url(std::string(kBase) + "/signup"), "VAEL-0001", kPassword);
    EXPECT_EQ(made.key.size(), 32u);
    EXPECT_FALSE(made.id.empty());
    // Every later sign-up of that user, on either base, is answered without a key.
    EXPECT_EQ(SignUp(Url(std::string(kBase) + "/signup"), "VAEL-0001", kPassword).key, "");
    EXPECT_EQ(SignUp(Url(std::string(kDevBase) + "/signup"), "VAEL-0001", kPassword).key, "");

    const HttpResult right = Get(Url(std::string(kBase) + "/login?username=VAEL-0001&password=" + kPassword));
    ASSERT_EQ(right.status, 200);
    EXPECT_EQ(TextOf(ParseJson(right.body), "api_key"), made.key);
    EXPECT_EQ(TextOf(ParseJson(right.body), "id"), made.id);
    for (const char* query : {"username=VAEL-0001&password=Wq7nR2xb", "username=VAEL-0002&password=Wq7nR2xa",
                              "username=VAEL-0001"})
    {
        const HttpResult wrong = Get(Url(std::string(kBase) + "/login?" + query));
        EXPECT_EQ(wrong.status, 200) << query;
        EXPECT_EQ(TextOf(ParseJson(wrong.body), "api_key"), "") << query;
    }
    // The log has a line per request, and neither the password nor the login's query.
    const std::string log = m_Service.Log();
    EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
    EXPECT_EQ(log.find("password="), std::string::npos) << log;
    EXPECT_NE(log.find("GET /service/projects/sand_reef/login 200"), std::string::npos) << log;
}

TEST_F(ServiceProtocol, TheProjectCountGrowsPerClassificationAndSubjectsComeWithSlidesThatDecode)
{
    const Account account = SignUp(Url(std::string(kBase) + "/signup"), "VAEL-0002", kPassword);
    const int64_t before = IntegerOf(ParseJson(Get(Url(kBase)).body), "classification_count");
    EXPECT_EQ(before, IntegerOf(Manifest(), "classification_count"));

    // Two requests give two subjects, each with a slide the JPEG decoder reads.
    const Subject first = FirstSubject(ParseJson(Get(GroupSubjects("red_membranes", 1)).body));
    const Subject second = FirstSubject(ParseJson(Get(GroupSubjects("red_membranes", 1)).body));
    EXPECT_NE(first.id, second.id);
    for (const Subject& subject : {first, second})
    {
        const HttpResult slide = Get(subject.slide);
        ASSERT_EQ(slide.status, 200) << subject.slide;
        const DecodedImage image = DecodeJPEG(slide.body);
        EXPECT_EQ(image.width, 512) << subject.slide;
        EXPECT_EQ(image.height, 384) << subject.slide;
    }
    // "?limit=" is honoured.
    EXPECT_EQ(ParseJson(Get(GroupSubjects("red_membranes", 4)).body).elements.size(), 4u);

    for (int posted = 1; posted <= 2; ++posted)
    {
        const HttpResult result = Post(ClassificationsUrl(first),
                                       FormBody(ClassificationFields(first, {"1", "1", "2", "0", "0"}, account.id)));
        ASSERT_EQ(result.status, 201) << result.body;
        EXPECT_EQ(IntegerOf(ParseJson(Get(Url(kBase)).body), "classification_count"), before + posted);
    }
}

TEST_F(ServiceProtocol, AClassificationFormIsRecordedAsSentAndCountedOnlyWhenItsSevenFieldsComeInOrder)
{
    const Account account = SignUp(Url(std::string(kBase) + "/signup"), "VAEL-0003", kPassword);
    const Subject subject = FirstSubject(ParseJson(Get(GroupSubjects("red_membranes", 1)).body));
    const HostPropertyListValue before = Totals(subject);
    const std::string body = FormBody(ClassificationFields(subject, {"1", "2", "3", "0", "0"}, account.id));
    ASSERT_EQ(Post(ClassificationsUrl(subject), body).status, 201);

    const HostPropertyListValue records = ParseJson(Get(Url("/_standin/requests")).body);
    const HostPropertyListValue& posted = records.elements.back();
    EXPECT_EQ(TextOf(posted, "body"), body);
    const std::vector<HostPropertyListValue>& fields = posted.Find("fields")->elements;
    const auto expected = ClassificationFields(subject, {"1", "2", "3", "0", "0"}, account.id);
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_EQ(fields[i].elements[0].text, expected[i].first);
        EXPECT_EQ(fields[i].elements[1].text, expected[i].second);
    }
    const HostPropertyListValue after = Totals(subject);
    EXPECT_EQ(IntegerOf(after, "classification_count"), IntegerOf(before, "classification_count") + 1);
    for (const char* key : {"a-1_1", "a-2_2", "a-3_3", "a-4_0", "a-5_0"})
        EXPECT_EQ(Count(after, key), Count(before, key) + 1) << key;

    // Any other form is recorded too, answered 422, and counts nothing.
    auto fieldsWith = [&](auto change) {
        auto fields = ClassificationFields(subject, {"1", "2", "3", "0", "0"}, account.id);
        change(fields);
        return FormBody(fields);
    };
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"a field missing", fieldsWith([](auto& f) { f.erase(f.begin() + 3); })},
        {"two fields swapped", fieldsWith([](auto& f) { std::swap(f[1], f[2]); })},
        {"a field more", fieldsWith([](auto& f) { f.emplace_back("extra", "1"); })},
        {"an answer of two digits", fieldsWith([](auto& f) { f[1].second = "12"; })},
        {"an unknown subject", fieldsWith([](auto& f) { f[0].second = "999"; })},
        {"an unknown user", fieldsWith([](auto& f) { f[6].second = "42"; })},
    };
    for (const auto& [what, form] : refused)
    {
        const HttpResult result = Post(ClassificationsUrl(subject), form);
        EXPECT_EQ(result.status, 422) << what;
        EXPECT_FALSE(TextOf(ParseJson(result.body), "error").empty()) << what;
        const HostPropertyListValue last = ParseJson(Get(Url("/_standin/requests")).body).elements.back();
        EXPECT_EQ(TextOf(last, "body"), form) << what;
        EXPECT_EQ(IntegerOf(last, "status"), 422) << what;
    }
    Subject elsewhere = subject;
    elsewhere.workflow = "1";
    EXPECT_EQ(Post(ClassificationsUrl(elsewhere), body).status, 422) << "another workflow";
    EXPECT_EQ(IntegerOf(Totals(subject), "classification_count"), IntegerOf(after, "classification_count"));
}

TEST_F(ServiceProtocol, WhatNoClientSendsIsAnsweredWithAnErrorAndHarmsNothing)
{
    struct Case
    {
        const char* what;
        std::string request;
        const char* status;
    };
    const std::string longHead = "GET /probe HTTP/1.1\r\nX-Filler: " + std::string(20000, 'x') + "\r\n\r\n";
    const Case cases[] = {
        {"an unknown path", "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 "},
        {"a service path the project has not", "GET /service/projects/other HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
        {"an unreadable head", "NONSENSE\r\n\r\n", "HTTP/1.1 400 "},
        {"a folded header", "GET /probe HTTP/1.1\r\nA: b\r\n c\r\n\r\n", "HTTP/1.1 400 "},
        {"an oversized head", longHead, "HTTP/1.1 413 "},
        {"an oversized body, unread",
         "POST /service/projects/sand_reef/signup HTTP/1.1\r\nContent-Length: 10000000\r\n\r\nusername=a", "HTTP/1.1 413 "},
        {"a chunked body", "POST /probe HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 411 "},
        {"a bad escape", "GET /service/projects/sand_reef/login?username=%zz HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"the wrong method", "DELETE /host/startup.json HTTP/1.1\r\n\r\n", "HTTP/1.1 405 "},
        {"a sign-up that is not a form",
         "POST /service/projects/sand_reef/signup HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nabc",
         "HTTP/1.1 415 "},
        {"a path out of the host's folder", "GET /host/../../etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
    };
    for (const Case& entry : cases)
    {
        const std::string answer = RawExchange(m_Service.Port(), entry.request);
        EXPECT_EQ(answer.rfind(entry.status, 0), 0u) << entry.what << ": " << answer.substr(0, 80);
        const size_t body = answer.find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos) << entry.what;
        EXPECT_FALSE(TextOf(ParseJson(answer.substr(body + 4)), "error").empty()) << entry.what;
    }
    // Nothing was made of them, and the stand-in goes on serving.
    EXPECT_EQ(Get(Url("/probe")).status, 200);
    EXPECT_EQ(Get(Url(std::string(kBase) + "/login?username=a&password=b")).status, 200);
    EXPECT_EQ(TextOf(ParseJson(Get(Url(std::string(kBase) + "/login?username=a&password=b")).body), "api_key"), "");
}
} // namespace StandInTests
