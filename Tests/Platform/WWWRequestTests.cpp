#include "Kits/Host/HostURLLoader.h"
#include "Platform/iOS/WWW.h"
#include "Platform/iOS/WWWStreamingReader.h"
#include "Platform/iOS/WWWiPhone.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Releases the creator's reference at the end of a test.
struct ReleaseWWW
{
    void operator()(WWW* request) const { request->Release(); }
};
using WWWHandle = std::unique_ptr<WWW, ReleaseWWW>;

bool PumpUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 1000 && !condition(); ++round)
        HostMainURLLoader().Pump(10);
    return condition();
}

WWWHandle Get(const std::string& url, const WWWHeaders& headers = {})
{
    return WWWHandle(CreateWWW(url.c_str(), nullptr, -1, headers));
}

std::string Bytes(WWW& request)
{
    return request.GetData() == nullptr ? std::string()
                                        : std::string(reinterpret_cast<const char*>(request.GetData()), request.GetSize());
}

TEST(WWWVersionHeader, SetForURLsBeginningWithHttpOnly)
{
    struct Case
    {
        const char* url;
        bool versioned;
    };
    const Case cases[] = {
        {"http://127.0.0.1/", true}, {"https://127.0.0.1/", true}, {"http", true},
        {"htt", false},              {"file:///tmp/x", false},     {"HTTP://127.0.0.1/", false},
        {"ftp://127.0.0.1/", false}, {"", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.url);
        const WWWHeaders headers = WWWHeadersForURL(test.url, {{"X-Kesto-Version", "mine"}, {"X-Other", "1"}});
        EXPECT_EQ(headers.at("X-Kesto-Version"), test.versioned ? "4.6.3f1" : "mine");
        EXPECT_EQ(headers.at("X-Other"), "1");
    }
}

TEST(WWWRequest, GetAndPostCarryTheVersionHeaderAndFollowTheBodyRules)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, "ok"); });
    struct Case
    {
        const char* body;
        int length;
        const char* method;
    };
    const Case cases[] = {
        {"a=1&b=2", 7, "POST"}, {"a=1&b=2", 3, "POST"}, {"ignored", 0, "GET"}, {"ignored", -1, "GET"}, {nullptr, 5, "GET"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.method) + " " + std::to_string(test.length));
        const size_t before = server.GetRequestCount();
        WWWHandle request(CreateWWW(server.URL("/form").c_str(), test.body, test.length, {{"X-Caller", "c"}}));
        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(request->GetError(), nullptr);
        EXPECT_EQ(Bytes(*request), "ok");
        const LocalHTTPRequest seen = server.GetRequests().at(before);
        EXPECT_EQ(seen.method, test.method);
        EXPECT_EQ(seen.Header("X-Kesto-Version"), "4.6.3f1");
        EXPECT_EQ(seen.Header("X-Caller"), "c");
        if (std::strcmp(test.method, "POST") == 0)
        {
            EXPECT_EQ(seen.body, std::string(test.body, test.length));
            EXPECT_EQ(seen.Header("Content-Length"), std::to_string(test.length));
            EXPECT_EQ(request->GetUploadProgress(), 1.0f);
        }
        else
        {
            EXPECT_TRUE(seen.body.empty());
            EXPECT_FALSE(seen.HasHeader("Content-Length"));
        }
    }
}

TEST(WWWRequest, ProgressWithoutALengthStaysZeroUntilDone)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nX-Kind: open\r\nConnection: close\r\n\r\nfirst part;");
        reply.WaitForGate();
        reply.Send(" second part");
    });
    WWWHandle request = Get(server.URL("/stream"));
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() > 0; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetProgress(), 0.0f);
    EXPECT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_EQ(static_cast<iPhoneWWW*>(request.get())->GetExpectedSize(), 0u);
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetETA(), 0.0);
    EXPECT_EQ(Bytes(*request), "first part; second part");
    EXPECT_EQ(request->GetResponseHeaders(), "X-Kind: open\nConnection: close\n");
}

TEST(WWWRequest, ProgressWithALengthFollowsTheBytes)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nabcd");
        reply.WaitForGate();
        reply.Send("efgh");
    });
    WWWHandle request = Get(server.URL("/half"));
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() == 4; }));
    EXPECT_EQ(request->GetProgress(), 0.5f);
    EXPECT_EQ(static_cast<iPhoneWWW*>(request.get())->GetExpectedSize(), 8u);
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(Bytes(*request), "abcdefgh");
}

TEST(WWWRequest, AHugeAnnouncedLengthIsNotReservedUpFront)
{
    // A terabyte announced and a few bytes sent: reserving the announcement would fail, or
    // abort under the sanitizers; the buffer grows with what arrives instead.
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\nConnection: close\r\n\r\nabcd");
        reply.WaitForGate();
    });
    WWWHandle request = Get(server.URL("/huge"));
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() == 4; }));
    EXPECT_EQ(static_cast<iPhoneWWW*>(request.get())->GetExpectedSize(), 1000000000000u);
    EXPECT_LT(request->GetProgress(), 0.001f);
    EXPECT_GT(request->GetETA(), 0.0);
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_NE(request->GetError(), nullptr);
    EXPECT_EQ(Bytes(*request), "abcd");
}

TEST(WWWRequest, StatusOutcomes)
{
    struct Case
    {
        int status;
        std::string body;
        const char* error;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {200, "body", nullptr, "body"},
        {204, "", nullptr, ""},
        {404, "missing", "404: not found", ""},
        {503, "", "503: service unavailable", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.status);
        LocalHTTPServer server([&](const LocalHTTPRequest&, LocalHTTPReply& reply) {
            reply.Respond(test.status, "Text The Server Chose", {{"X-Kind", "k"}}, test.body);
        });
        WWWHandle request = Get(server.URL("/status"));
        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        HostMainURLLoader().Pump(5);
        if (test.error == nullptr)
            EXPECT_EQ(request->GetError(), nullptr);
        else
            EXPECT_STREQ(request->GetError(), test.error);
        EXPECT_EQ(Bytes(*request), test.bytes);
        EXPECT_EQ(request->GetResponseHeaders().rfind("X-Kind: k\n", 0), 0u);
        EXPECT_EQ(request->GetProgress(), 1.0f);
    }
}

TEST(WWWRequest, FailuresEndDoneWithAnErrorText)
{
    ConsoleCapture quiet;
    LocalHTTPServer early([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort");
    });
    LocalHTTPServer garbage([](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Send("\x01\x02garbage\r\n\r\n"); });
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/nobody",
        early.URL("/early"),
        garbage.URL("/garbage"),
        "http://",
        "not a url at all",
    };
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        WWWHandle request = Get(url);
        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        ASSERT_NE(request->GetError(), nullptr);
        EXPECT_GT(std::strlen(request->GetError()), 0u);
    }
}

TEST(WWWRequest, AMalformedURLIsLoggedWithoutItsQuery)
{
    ConsoleCapture capture;
    WWWHandle request = Get("http://exa mple/path?key=secret");
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_NE(request->GetError(), nullptr);
    EXPECT_TRUE(capture.Contains("malformed"));
    EXPECT_FALSE(capture.Contains("secret"));
}

TEST(WWWRequest, CredentialsAnswerTheFirstChallengeAndStayOutOfTheURL)
{
    for (const bool good : {true, false})
    {
        SCOPED_TRACE(good);
        LocalHTTPServer server([](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
            if (request.Header("Authorization") == "Basic dXNlcjpzZWNyZXQ=")
                reply.Respond(200, "OK", {}, "welcome");
            else
                reply.Respond(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"kesto\""}}, "");
        });
        const std::string where = "127.0.0.1:" + std::to_string(server.GetPort()) + "/private?q=1";
        WWWHandle request = Get(std::string("http://user:") + (good ? "secret" : "wrong") + "@" + where);
        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(request->GetUrl(), "http://" + where);
        EXPECT_EQ(server.GetRequestCount(), 2u);
        if (good)
        {
            EXPECT_EQ(request->GetError(), nullptr);
            EXPECT_EQ(Bytes(*request), "welcome");
        }
        else
        {
            EXPECT_STREQ(request->GetError(), "401: unauthorized");
        }
    }
}

TEST(WWWRequest, CancelStopsAtTheNextArrivalAndNeverEndsTheRequest)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\nabcd");
        reply.WaitForGate();
        reply.Send("efgh");
        reply.WaitForPeerClose();
    });
    WWWHandle request = Get(server.URL("/slow"));
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() == 4; }));
    request->Cancel();
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return server.WaitForPeerCloseCount(1, std::chrono::milliseconds(10)); }));
    HostMainURLLoader().Pump(5);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Bytes(*request), "abcdefgh");
}

TEST(WWWRequest, CancelAfterTheEndChangesNothing)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, "x"); });
    WWWHandle request = Get(server.URL("/done"));
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    request->Cancel();
    HostMainURLLoader().Pump(5);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Bytes(*request), "x");
}

TEST(WWWRequest, ReleasingWhileRunningStopsTheTransfer)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabcd");
        reply.WaitForPeerClose();
    });
    WWW* request = CreateWWW(server.URL("/held").c_str(), nullptr, -1, {});
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() > 0; }));
    request->Release();
    ASSERT_TRUE(PumpUntil([&] { return server.WaitForPeerCloseCount(1, std::chrono::milliseconds(10)); }));
    EXPECT_EQ(HostMainURLLoader().GetConnectionCount(), 0u);
}

TEST(WWWEstimate, RemainingTimeAtTheRateSoFar)
{
    EXPECT_DOUBLE_EQ(EstimateDownloadTime(1000, 5000, 10.0, 12.0), 8.0);
    // Right after the start the elapsed time counts as 0.1 s.
    EXPECT_DOUBLE_EQ(EstimateDownloadTime(1000, 5000, 10.0, 10.05), 0.4);
    EXPECT_DOUBLE_EQ(EstimateDownloadTime(6000, 5000, 10.0, 12.0), 0.0);
}

// A reader that takes containers starting with "KWEB"; four bytes decide.
class FakeReader : public WWWStreamingReader
{
public:
    static inline FakeReader* s_Last = nullptr;
    static inline std::string s_Error;

    FakeReader() { s_Last = this; }
    ~FakeReader() override { s_Last = nullptr; }
    void Start() override { started = true; }
    void Feed(const uint8_t* bytes, size_t size, bool isComplete) override
    {
        fed.append(reinterpret_cast<const char*>(bytes), size);
        complete = isComplete;
    }
    bool IsDone() const override { return complete; }
    std::string GetError() const override { return s_Error; }
    uint32_t GetTotalSize() const override { return 77; }
    void SetLoadingPriority(int value) override { priority = value; }
    bool HasCacheURL() const override { return false; }
    void WaitForWorker() override {}

    std::string fed;
    bool complete = false;
    bool started = false;
    int priority = -1;

    static WebFileHeaderState Examine(const uint8_t* bytes, size_t size)
    {
        if (size < 4)
            return WebFileHeaderState::NeedMoreData;
        return std::memcmp(bytes, "KWEB", 4) == 0 ? WebFileHeaderState::Complete : WebFileHeaderState::NotWebFile;
    }
    static WWWStreamingReader* Create(const char*, int, uint32_t) { return new FakeReader(); }
};

class WWWStreamingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetWWWStreamingReaderFactory({&FakeReader::Examine, &FakeReader::Create});
        FakeReader::s_Error.clear();
    }
    void TearDown() override { SetWWWStreamingReaderFactory({}); }
};

TEST_F(WWWStreamingTest, AContainerIsFedToTheReaderAsItArrives)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nKW");
        reply.WaitForGate();
        reply.Send("EB-payload");
    });
    WWWHandle request = Get(server.URL("/bundle?key=secret"));
    ASSERT_TRUE(PumpUntil([&] { return request->GetSize() == 2; }));
    EXPECT_EQ(request->GetStreamingReader(), nullptr);
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return request->IsDownloadDone(); }));
    ASSERT_NE(FakeReader::s_Last, nullptr);
    EXPECT_EQ(FakeReader::s_Last->fed, "KWEB-payload");
    EXPECT_TRUE(FakeReader::s_Last->started);
    EXPECT_EQ(FakeReader::s_Last->priority, 2);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(static_cast<iPhoneWWW*>(request.get())->GetExpectedSize(), 77u);

    FakeReader::s_Error = "The file is damaged.";
    const std::string first = request->WWW::GetError();
    EXPECT_EQ(first, "The file is damaged. URL: " + server.URL("/bundle"));
    FakeReader::s_Error = "changed";
    EXPECT_EQ(request->WWW::GetError(), first);
}

TEST_F(WWWStreamingTest, OtherDataNeverMakesAReader)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, "plain text"); });
    WWWHandle request = Get(server.URL("/text"));
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->GetStreamingReader(), nullptr);
    EXPECT_EQ(FakeReader::s_Last, nullptr);
}

struct WaitLog
{
    std::vector<std::string> events;
};

void Resume(void* coroutine)
{
    static_cast<WaitLog*>(coroutine)->events.push_back("resume");
}

void Cleanup(void* coroutine)
{
    static_cast<WaitLog*>(coroutine)->events.push_back("cleanup");
}

class WWWWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, m_Time);
        m_Manager = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, m_Manager);
        m_Behaviour = ClassRegistry::CreateObject(1, 0, kMemBaseObject, ObjectCreationMode::Default);
    }
    void TearDown() override
    {
        DeleteObject(m_Behaviour);
        DeleteObject(m_Manager);
        DeleteObject(m_Time);
    }
    // One frame of the player loop as far as waits are concerned.
    void Frame()
    {
        m_Time->Update();
        m_Manager->Update(kRunDynamicFrameRate);
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Manager = nullptr;
    Object* m_Behaviour = nullptr;
};

TEST_F(WWWWaitTest, ACoroutineResumesOnceWhenTheRequestIsDoneAndHoldsItUntilThen)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.WaitForGate();
        reply.Respond(200, "OK", {}, "late");
    });
    WaitLog log;
    WWW* request = CreateWWW(server.URL("/wait").c_str(), nullptr, -1, {});
    WaitForWWW(request, &Resume, m_Behaviour, &log, &Cleanup);
    EXPECT_EQ(request->GetReferenceCount(), 2);
    // The creator lets go while the coroutine still waits: the request lives on.
    request->Release();
    for (int frame = 0; frame < 3; ++frame)
    {
        HostMainURLLoader().Pump(1);
        Frame();
    }
    EXPECT_TRUE(log.events.empty());
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] {
        Frame();
        return !log.events.empty();
    }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"resume", "cleanup"}));
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
    EXPECT_EQ(HostMainURLLoader().GetConnectionCount(), 0u);
}

TEST_F(WWWWaitTest, AWaitWhoseBehaviourIsGoneEndsWithoutResuming)
{
    WaitLog log;
    WWWHandle request = Get("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x");
    WaitForWWW(request.get(), &Resume, m_Behaviour, &log, &Cleanup);
    DeleteObject(m_Behaviour);
    m_Behaviour = ClassRegistry::CreateObject(1, 0, kMemBaseObject, ObjectCreationMode::Default);
    Frame();
    Frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"cleanup"}));
    EXPECT_EQ(request->GetReferenceCount(), 1);
}
} // namespace
