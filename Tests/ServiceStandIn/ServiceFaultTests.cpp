// Faults played by kesto-service: each acts on the paths under its prefix only, for the number
// of requests it was given, and a held answer waits for its release while other connections
// are answered. Nothing here waits on a clock: the client waits on its sockets.
#include "Tests/ServiceStandIn/StandInClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace StandInTests
{
namespace
{
class ServiceFaults : public StandInFixture
{
protected:
    void AddFault(const std::string& fields)
    {
        const HttpResult added = Post(Url("/_standin/faults"), fields);
        ASSERT_EQ(added.status, 201) << fields << ": " << added.body;
    }

    std::string SubjectsPath()
    {
        return "/service/projects/sand_reef/groups/" + TextOf(Dataset(Manifest(), "red_membranes"), "group_id") +
               "/subjects";
    }
};

bool IsJson(const std::string& text)
{
    HostPropertyListValue value;
    std::string error;
    return HostParsePropertyListJSON(text.data(), text.size(), value, error);
}

// Every element of the array answers the check for its member.
bool AnyRecord(const std::string& body, const std::function<bool(const HostPropertyListValue&)>& check)
{
    HostPropertyListValue value;
    std::string error;
    if (!HostParsePropertyListJSON(body.data(), body.size(), value, error))
        return false;
    for (const HostPropertyListValue& element : value.elements)
        if (check(element))
            return true;
    return false;
}

// Some image value of a configuration answers the check.
bool AnyImage(const std::string& body, const std::function<bool(const std::string&)>& check)
{
    return AnyRecord(body, [&](const HostPropertyListValue& question) {
        if (check(TextOf(question, "q_image_url")) || check(TextOf(*question.Find("help"), "help_image_url")))
            return true;
        for (const HostPropertyListValue& answer : question.Find("answers")->elements)
            if (check(TextOf(answer, "ans_image_url")))
                return true;
        return false;
    });
}

bool IsWebAddress(const std::string& text)
{
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}
} // namespace

TEST_F(ServiceFaults, EachFaultActsOnItsPathOnlyForItsCount)
{
    const std::string subjects = SubjectsPath();
    struct Case
    {
        const char* fault;
        std::string path;
        // A neighbour under another prefix that the fault leaves alone.
        std::string neighbour;
        std::function<bool(const HttpResult&)> faulted;
    };
    const auto failed = [](const HttpResult& result) { return result.Failed(); };
    const Case cases[] = {
        {"kind=offline", "/host/datasets.json", "/host/datasets-dev.json", failed},
        {"kind=error&status=503", "/service/projects/sand_reef/groups", "/service/projects/sand_reef",
         [](const HttpResult& r) { return !r.Failed() && r.status == 503 && IsJson(r.body); }},
        {"kind=error", "/probe", "/share", [](const HttpResult& r) { return r.status == 500; }},
        {"kind=drop", "/host/startup.json", "/host/datasets.json", failed},
        {"kind=slow&mode=pieces&piece=8&interval=1", "/host/datasets-simple.json", "/host/datasets.json",
         [](const HttpResult& r) { return r.status == 200 && IsJson(r.body) && r.pieces > 5; }},
        {"kind=malformed", "/host/startup.json", "/probe",
         [](const HttpResult& r) { return r.status == 200 && !IsJson(r.body); }},
        {"kind=malformed&variant=truncated", "/host/datasets.json", "/host/startup.json",
         [](const HttpResult& r) { return r.status == 200 && !IsJson(r.body); }},
        {"kind=malformed&variant=short-subject", subjects, "/service/projects/sand_reef/groups",
         [](const HttpResult& r) { return r.status == 200 && r.body.size() <= 19; }},
        {"kind=malformed&variant=count-not-integer", "/service/projects/sand_reef", "/probe",
         [](const HttpResult& r) {
             const HostPropertyListValue project = ParseJson(r.body);
             const HostPropertyListValue* count = project.Find("classification_count");
             return count != nullptr && count->kind == HostPropertyListValue::Kind::String;
         }},
        {"kind=malformed&variant=no-priority", "/host/datasets.json", "/host/datasets-dev.json",
         [](const HttpResult& r) {
             return !AnyRecord(r.body, [](const auto& record) { return record.Find("priority") != nullptr; }) &&
                    AnyRecord(r.body, [](const auto& record) { return record.Find("name") != nullptr; });
         }},
        {"kind=malformed&variant=no-stats", "/service/projects/sand_reef/groups", "/service/projects/sand_reef",
         [](const HttpResult& r) {
             return !AnyRecord(r.body, [](const auto& record) { return record.Find("stats") != nullptr; }) &&
                    AnyRecord(r.body, [](const auto& record) { return record.Find("id") != nullptr; });
         }},
        {"kind=malformed&variant=image-dot-dot", "/host/red_membranes/red_membranes.json", "/host/startup.json",
         [](const HttpResult& r) {
             return AnyImage(r.body, [](const std::string& image) { return image.find("../") != std::string::npos; });
         }},
        {"kind=malformed&variant=image-absolute", "/host/brown_nuclei/brown_nuclei.json", "/host/startup.json",
         [](const HttpResult& r) {
             return AnyImage(r.body, [](const std::string& image) { return !image.empty() && image[0] == '/'; });
         }},
        {"kind=malformed&variant=location-scheme", subjects, "/probe",
         [](const HttpResult& r) {
             return AnyRecord(r.body, [](const auto& record) {
                 return !IsWebAddress(record.Find("location")->members.begin()->second.text);
             });
         }},
        {"kind=malformed&variant=config-url-scheme", "/host/datasets.json", "/host/startup.json",
         [](const HttpResult& r) {
             return AnyRecord(r.body, [](const auto& record) { return !IsWebAddress(TextOf(record, "config_url")); });
         }},
    };
    for (const Case& entry : cases)
    {
        const std::string what = std::string(entry.fault) + " on " + entry.path;
        const HttpResult normal = Get(Url(entry.path));
        ASSERT_EQ(normal.status, 200) << what;
        AddFault("prefix=" + entry.path + "&" + entry.fault + "&count=2");
        // The neighbour is untouched and does not use up the fault's requests.
        EXPECT_EQ(Get(Url(entry.neighbour)).status, 200) << what;
        for (int i = 0; i < 2; ++i)
        {
            const HttpResult faulted = Get(Url(entry.path));
            EXPECT_TRUE(entry.faulted(faulted)) << what << ", request " << i + 1 << ": " << faulted.code << " "
                                                << faulted.status << " " << faulted.body.substr(0, 120);
        }
        const HttpResult after = Get(Url(entry.path));
        EXPECT_EQ(after.status, 200) << what;
        EXPECT_EQ(after.body.size(), normal.body.size()) << what << ": the count is used up";
    }
    EXPECT_EQ(ParseJson(Get(Url("/_standin/faults")).body).elements.size(), 0u);
}

TEST_F(ServiceFaults, AFaultWithoutCountActsOnEveryRequestUntilCleared)
{
    AddFault("prefix=/host/&kind=offline");
    for (const char* path : {"/host/startup.json", "/host/datasets.json", "/host/red_membranes/red_membranes.json"})
        EXPECT_TRUE(Get(Url(path)).Failed()) << path;
    EXPECT_EQ(Get(Url("/service/projects/sand_reef")).status, 200);
    EXPECT_EQ(Send("DELETE", Url("/_standin/faults")).status, 200);
    EXPECT_EQ(Get(Url("/host/startup.json")).status, 200);
    // A faulted request is recorded with its fault.
    const HostPropertyListValue records = ParseJson(Get(Url("/_standin/requests")).body);
    EXPECT_EQ(TextOf(records.elements.front(), "fault"), "offline");
    EXPECT_EQ(TextOf(records.elements.back(), "fault"), "");
}

TEST_F(ServiceFaults, AHeldAnswerWaitsForItsReleaseWhileOtherConnectionsAreAnswered)
{
    AddFault("prefix=/host/startup.json&kind=slow&mode=held&count=1");
    PendingGet held(Url("/host/startup.json"));
    // Each look at the held count is a request of its own, answered while the held one waits.
    int looks = 0;
    while (IntegerOf(ParseJson(Get(Url("/_standin/held")).body), "held") < 1 && looks < 1000)
    {
        held.Pump();
        ++looks;
    }
    ASSERT_LT(looks, 1000) << "the request never arrived";
    for (const char* path : {"/probe", "/service/projects/sand_reef/groups", "/host/datasets.json"})
        EXPECT_EQ(Get(Url(path)).status, 200) << path;
    EXPECT_FALSE(held.Pump());

    const HttpResult released = Post(Url("/_standin/release"), "prefix=/host/");
    EXPECT_EQ(IntegerOf(ParseJson(released.body), "released"), 1);
    const HttpResult answer = held.Finish();
    EXPECT_EQ(answer.code, CURLE_OK);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, Get(Url("/host/startup.json")).body);
    EXPECT_TRUE(IsJson(answer.body));
}

TEST_F(ServiceFaults, FaultsGivenAtTheStartActAndBadOnesAreRefused)
{
    ServiceStandInProcess::Options options;
    options.faults = {"prefix=/probe&kind=error&status=502&count=1"};
    Launch(options);
    EXPECT_EQ(Get(Url("/probe")).status, 502);
    EXPECT_EQ(Get(Url("/probe")).status, 200);
    for (const char* bad : {"kind=offline", "prefix=probe&kind=offline", "prefix=/_standin/requests&kind=offline",
                            "prefix=/probe&kind=sleepy", "prefix=/probe&kind=error&status=200",
                            "prefix=/probe&kind=malformed&variant=odd", "prefix=/probe&kind=slow&mode=soon",
                            "prefix=/probe&kind=offline&count=-1", "prefix=/probe&kind=offline&colour=red"})
    {
        const HttpResult refused = Post(Url("/_standin/faults"), bad);
        EXPECT_EQ(refused.status, 422) << bad;
        EXPECT_FALSE(TextOf(ParseJson(refused.body), "error").empty()) << bad;
    }
    EXPECT_EQ(ParseJson(Get(Url("/_standin/faults")).body).elements.size(), 0u);
}
} // namespace StandInTests
