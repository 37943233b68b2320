#include "Kits/Host/HostURLLoader.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Every delegate call as one line, so a test can check order and that nothing follows an end.
class RecordingDelegate : public HostURLDelegate
{
public:
    void OnResponse(int status, uint64_t expectedLength, const std::string* headerText) override
    {
        calls.push_back("response " + std::to_string(status) + " " + std::to_string(expectedLength));
        headers = headerText != nullptr ? *headerText : std::string("<none>");
    }
    void OnHTTPError(int status, const char* reasonText) override
    {
        calls.push_back("error " + std::to_string(status) + " " + reasonText);
    }
    void OnData(size_t receivedLength, uint64_t expectedLength) override
    {
        calls.push_back("data " + std::to_string(receivedLength) + " " + std::to_string(expectedLength));
        if (onData)
            onData();
    }
    void OnBodySent(uint64_t bytesWritten, uint64_t bytesExpected) override
    {
        lastSent = bytesWritten;
        lastExpected = bytesExpected;
    }
    void OnFinished() override
    {
        calls.push_back("finished");
        ended = true;
    }
    void OnFailed(const char* description) override
    {
        calls.push_back(std::string("failed ") + description);
        failure = description;
        ended = true;
    }

    bool HasCall(const std::string& prefix) const
    {
        for (const std::string& call : calls)
        {
            if (call.compare(0, prefix.size(), prefix) == 0)
                return true;
        }
        return false;
    }

    std::vector<std::string> calls;
    std::string headers;
    std::string failure;
    uint64_t lastSent = 0;
    uint64_t lastExpected = 0;
    bool ended = false;
    std::function<void()> onData;
};

class HostURLLoaderTest : public ::testing::Test
{
protected:
    // Pumps with short waits until the condition holds; a bounded number of rounds.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        for (int round = 0; round < 1000 && !condition(); ++round)
            m_Loader.Pump(10);
        return condition();
    }

    HostURLConnection* Get(const std::string& url, RecordingDelegate& delegate, HostURLHeaders headers = {})
    {
        HostURLRequest request;
        request.url = url;
        request.headers = std::move(headers);
        return m_Loader.Start(request, &delegate);
    }

    HostURLLoader m_Loader;
};

void AnswerHello(const LocalHTTPRequest&, LocalHTTPReply& reply)
{
    reply.Respond(200, "OK", {{"X-First", "1"}, {"Content-Type", "text/plain"}, {"X-Last", "z"}}, "hello");
}

TEST_F(HostURLLoaderTest, GetSendsHeadersAndReportsResponseDataAndFinishInOrder)
{
    LocalHTTPServer server(&AnswerHello);
    ASSERT_TRUE(server.IsListening());
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(server.URL("/hello?x=1"), delegate, {{"X-Custom", "abc"}, {"X-Empty", ""}});
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"response 200 5", "data 5 5", "finished"}));
    EXPECT_EQ(delegate.headers, "X-First: 1\nContent-Type: text/plain\nX-Last: z\nContent-Length: 5\nConnection: close\n");
    ASSERT_EQ(HostURLGetLength(connection), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(HostURLGetBytes(connection)), 5), "hello");

    const std::vector<LocalHTTPRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/hello?x=1");
    EXPECT_EQ(requests[0].Header("X-Custom"), "abc");
    EXPECT_TRUE(requests[0].HasHeader("X-Empty"));
    m_Loader.Destroy(connection);
    EXPECT_EQ(m_Loader.GetConnectionCount(), 0u);
}

TEST_F(HostURLLoaderTest, PostSendsBodyWithItsOwnLengthAndReportsBytesSent)
{
    LocalHTTPServer server([](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
        reply.Respond(200, "OK", {}, "got " + std::to_string(request.body.size()));
    });
    RecordingDelegate delegate;
    HostURLRequest request;
    request.url = server.URL("/post");
    request.headers = {{"Content-Length", "999"}, {"X-Custom", "v"}, {"Bad\r\nInjected", "x"}, {"X-Bad", "a\r\nInjected: 1"}};
    const std::string body(3000, 'b');
    request.body.assign(body.begin(), body.end());
    HostURLConnection* connection = m_Loader.Start(request, &delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));

    EXPECT_EQ(delegate.calls.back(), "finished");
    EXPECT_EQ(delegate.lastSent, 3000u);
    EXPECT_EQ(delegate.lastExpected, 3000u);
    const std::vector<LocalHTTPRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Length"), "3000");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].Header("X-Custom"), "v");
    EXPECT_FALSE(requests[0].HasHeader("Injected"));
    EXPECT_FALSE(requests[0].HasHeader("X-Bad"));
    m_Loader.Destroy(connection);
}

TEST_F(HostURLLoaderTest, StatusOutcomes)
{
    struct Case
    {
        int status;
        std::string body;
        bool withLength;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {200, "abc", false, {"response 200 0", "data 3 0", "finished"}},
        {204, "", false, {"response 204 0", "finished"}},
        {404, "missing page", true, {"error 404 not found", "response 404 12"}},
        {500, "", true, {"error 500 internal server error", "response 500 0"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.status);
        LocalHTTPServer server([&](const LocalHTTPRequest&, LocalHTTPReply& reply) {
            reply.Respond(test.status, "Whatever", {{"X-Kind", "k"}}, test.body, test.withLength);
        });
        RecordingDelegate delegate;
        HostURLConnection* connection = Get(server.URL("/status"), delegate);
        ASSERT_TRUE(PumpUntil([&] { return delegate.calls.size() >= test.calls.size(); }));
        // Nothing may follow an HTTP error: give a late arrival the chance to show.
        m_Loader.Pump(10);
        EXPECT_EQ(delegate.calls, test.calls);
        EXPECT_EQ(delegate.headers.rfind("X-Kind: k\n", 0), 0u);
        if (test.status >= 300)
        {
            EXPECT_EQ(HostURLGetLength(connection), 0u);
        }
        m_Loader.Destroy(connection);
    }
}

TEST_F(HostURLLoaderTest, RedirectsAreFollowedAndOnlyTheFinalResponseIsReported)
{
    LocalHTTPServer server([](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
        if (request.target == "/start")
            reply.Respond(302, "Found", {{"Location", "/final"}, {"X-Hop", "1"}}, "moved");
        else
            reply.Respond(200, "OK", {{"X-Final", "1"}}, "done");
    });
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(server.URL("/start"), delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"response 200 4", "data 4 4", "finished"}));
    EXPECT_EQ(delegate.headers.find("X-Hop"), std::string::npos);
    EXPECT_NE(delegate.headers.find("X-Final: 1"), std::string::npos);
    EXPECT_EQ(server.GetRequestCount(), 2u);
    m_Loader.Destroy(connection);
}

TEST_F(HostURLLoaderTest, RedirectToAFileURLIsRefused)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Respond(302, "Found", {{"Location", "file:///etc/passwd"}}, "");
    });
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(server.URL("/start"), delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended || delegate.HasCall("error"); }));
    EXPECT_FALSE(delegate.HasCall("finished"));
    m_Loader.Destroy(connection);
}

TEST_F(HostURLLoaderTest, UnreachablePortFailsWithADescription)
{
    RecordingDelegate delegate;
    HostURLConnection* connection = Get("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x", delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_FALSE(delegate.failure.empty());
    m_Loader.Destroy(connection);
}

TEST_F(HostURLLoaderTest, MalformedOrUnsupportedURLsFailOnTheNextPump)
{
    for (const char* url : {"", "not a url", "http://", "http://exa mple.com/", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                            "http://127.0.0.1:99999/"})
    {
        SCOPED_TRACE(url);
        RecordingDelegate delegate;
        HostURLConnection* connection = Get(url, delegate);
        EXPECT_TRUE(delegate.calls.empty());
        ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
        EXPECT_EQ(delegate.calls.size(), 1u);
        EXPECT_FALSE(delegate.failure.empty());
        m_Loader.Destroy(connection);
    }
}

TEST_F(HostURLLoaderTest, BrokenServersEndTheRequestWithAnError)
{
    const std::vector<std::string> answers = {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b",
        "garbage that is no HTTP\r\n\r\n",
        "",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nnot hex\r\n",
        // Cut inside the header block, before and after a whole field line.
        "HTTP/1.1 200 OK\r\nContent-Le",
        "HTTP/1.1 200 OK\r\nX-Field: 1\r\n",
    };
    for (const std::string& answer : answers)
    {
        SCOPED_TRACE(answer);
        LocalHTTPServer server([&](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Send(answer); });
        RecordingDelegate delegate;
        HostURLConnection* connection = Get(server.URL("/broken"), delegate);
        ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
        EXPECT_FALSE(delegate.failure.empty());
        EXPECT_FALSE(delegate.HasCall("finished"));
        m_Loader.Destroy(connection);
    }
}

class BasicAuthServer
{
public:
    // "user:secret" in base 64.
    static constexpr const char* kGoodAnswer = "Basic dXNlcjpzZWNyZXQ=";

    explicit BasicAuthServer(bool acceptGood)
        : m_Server([acceptGood](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
              if (acceptGood && request.Header("Authorization") == kGoodAnswer)
                  reply.Respond(200, "OK", {}, "welcome");
              else
                  reply.Respond(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"kesto\""}}, "no");
          })
    {
    }
    std::string URL(const std::string& credentials, const std::string& rest) const
    {
        return "http://" + credentials + "127.0.0.1:" + std::to_string(m_Server.GetPort()) + rest;
    }
    LocalHTTPServer m_Server;
};

TEST_F(HostURLLoaderTest, CredentialsAnswerTheFirstChallengeOnlyAndLeaveTheURL)
{
    BasicAuthServer auth(true);
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(auth.URL("user:secret@", "/private?q=1#frag"), delegate);
    EXPECT_EQ(HostURLGetURL(connection), auth.URL("", "/private?q=1#frag"));
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
    EXPECT_EQ(delegate.calls.back(), "finished");
    const std::vector<LocalHTTPRequest> requests = auth.m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[0].target, "/private?q=1");
    EXPECT_EQ(requests[1].Header("Authorization"), BasicAuthServer::kGoodAnswer);
    m_Loader.Destroy(connection);
}

TEST_F(HostURLLoaderTest, ASecondChallengeOrNoCredentialsEndsWithTheChallengeStatus)
{
    struct Case
    {
        std::string credentials;
        size_t requests;
    };
    for (const Case& test : std::vector<Case>{{"user:wrong@", 2}, {"", 1}, {"user:@", 1}})
    {
        SCOPED_TRACE(test.credentials);
        BasicAuthServer auth(true);
        RecordingDelegate delegate;
        HostURLConnection* connection = Get(auth.URL(test.credentials, "/private"), delegate);
        ASSERT_TRUE(PumpUntil([&] { return delegate.HasCall("response"); }));
        EXPECT_EQ(delegate.calls.front(), "error 401 unauthorized");
        EXPECT_EQ(auth.m_Server.GetRequestCount(), test.requests);
        m_Loader.Destroy(connection);
    }
}

TEST_F(HostURLLoaderTest, AbortStopsAtTheNextArrivalOfData)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 30\r\nConnection: close\r\n\r\nfirst-----");
        reply.WaitForGate();
        reply.Send("second----");
        reply.WaitForPeerClose();
    });
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(server.URL("/slow"), delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.HasCall("data"); }));
    HostURLRequestAbort(connection);
    server.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return server.WaitForPeerCloseCount(1, std::chrono::milliseconds(10)); }));
    for (int round = 0; round < 3; ++round)
        m_Loader.Pump(5);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"response 200 30", "data 10 30", "data 20 30"}));
    EXPECT_EQ(HostURLGetLength(connection), 20u);
    m_Loader.Destroy(connection);
}

double g_FakeSeconds = 0.0;
double FakeClock()
{
    return g_FakeSeconds;
}

TEST(HostURLLoaderStall, ARequestDuringWhichNothingMovesForItsTimeoutFails)
{
    for (const bool sendsHeaders : {false, true})
    {
        SCOPED_TRACE(sendsHeaders ? "stalls in the body" : "stalls before answering");
        LocalHTTPServer server([&](const LocalHTTPRequest&, LocalHTTPReply& reply) {
            if (sendsHeaders)
                reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\nfirst");
            reply.WaitForGate();
        });
        g_FakeSeconds = 100.0;
        HostURLLoader loader(&FakeClock);
        RecordingDelegate delegate;
        HostURLRequest request;
        request.url = server.URL("/stall");
        request.stallTimeoutSeconds = 30.0;
        HostURLConnection* connection = loader.Start(request, &delegate);
        // The request reaches the server and what it sends arrives; then nothing moves.
        for (int round = 0; round < 1000 && server.GetRequestCount() == 0; ++round)
            loader.Pump(10);
        for (int round = 0; round < 1000 && sendsHeaders && !delegate.HasCall("data"); ++round)
            loader.Pump(10);
        g_FakeSeconds += 29.0;
        loader.Pump(0);
        loader.Pump(0);
        EXPECT_FALSE(delegate.ended);
        g_FakeSeconds += 2.0;
        loader.Pump(0);
        ASSERT_TRUE(delegate.ended);
        EXPECT_EQ(delegate.failure, "The request timed out");
        EXPECT_FALSE(delegate.HasCall("finished"));
        server.OpenGate();
        loader.Destroy(connection);
    }
}

TEST_F(HostURLLoaderTest, DestroyFromInsideADelegateCallStopsFurtherCalls)
{
    LocalHTTPServer server(&AnswerHello);
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(server.URL("/hello"), delegate);
    delegate.onData = [&] { m_Loader.Destroy(connection); };
    ASSERT_TRUE(PumpUntil([&] { return delegate.HasCall("data"); }));
    m_Loader.Pump(5);
    EXPECT_FALSE(delegate.HasCall("finished"));
    EXPECT_EQ(m_Loader.GetConnectionCount(), 0u);
}

TEST_F(HostURLLoaderTest, ResponseLargerThanTheCapFails)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Respond(200, "OK", {}, std::string(5000, 'x'));
    });
    RecordingDelegate delegate;
    HostURLRequest request;
    request.url = server.URL("/big");
    request.maximumBodySize = 1000;
    HostURLConnection* connection = m_Loader.Start(request, &delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
    EXPECT_EQ(delegate.failure, "The response is larger than allowed");
    EXPECT_LE(HostURLGetLength(connection), 1000u);
    m_Loader.Destroy(connection);
}

TEST_F(HostURLLoaderTest, FileURLsAreSuccessesWithoutHeadersOrLength)
{
    char path[] = "/tmp/kesto-url-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "file body", 9), 9);
    close(fd);
    RecordingDelegate delegate;
    HostURLConnection* connection = Get(std::string("file://") + path, delegate);
    ASSERT_TRUE(PumpUntil([&] { return delegate.ended; }));
    std::remove(path);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"response 200 0", "data 9 0", "finished"}));
    EXPECT_EQ(delegate.headers, "<none>");
    m_Loader.Destroy(connection);
}

TEST(HostURLText, ReasonTexts)
{
    EXPECT_STREQ(HostHTTPStatusReason(404), "not found");
    EXPECT_STREQ(HostHTTPStatusReason(401), "unauthorized");
    EXPECT_STREQ(HostHTTPStatusReason(599), "server error");
    EXPECT_STREQ(HostHTTPStatusReason(499), "client error");
    EXPECT_STREQ(HostHTTPStatusReason(-1), "informational");
}

TEST(HostURLText, CredentialsAndLogForms)
{
    struct Case
    {
        const char* url;
        const char* stripped;
        const char* user;
        const char* password;
        const char* forLog;
    };
    const Case cases[] = {
        {"http://a:b@host:81/p?k=secret#f", "http://host:81/p?k=secret#f", "a", "b", "http://host:81/p"},
        {"https://host/p", "https://host/p", "", "", "https://host/p"},
        {"http://u@host/", "http://host/", "u", "", "http://host/"},
        {"http://host?key=1", "http://host?key=1", "", "", "http://host"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.url);
        std::string stripped, user, password;
        ASSERT_TRUE(HostURLExtractCredentials(test.url, stripped, user, password));
        EXPECT_EQ(stripped, test.stripped);
        EXPECT_EQ(user, test.user);
        EXPECT_EQ(password, test.password);
        EXPECT_EQ(HostURLForLog(test.url), test.forLog);
    }
    std::string stripped, user, password;
    EXPECT_FALSE(HostURLExtractCredentials("http://", stripped, user, password));
    EXPECT_FALSE(HostURLExtractCredentials("no scheme", stripped, user, password));
}
} // namespace

namespace
{
TEST(HostURLText, HeaderLines)
{
    struct Case
    {
        std::string line;
        bool field;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"Content-Type: text/plain\r\n", true, "Content-Type", "text/plain"},
        {"X-Empty:\r\n", true, "X-Empty", ""},
        {"X-Spaced:   a b  \r\n", true, "X-Spaced", "a b"},
        {std::string("X-Nul: a\0b\r\n", 12), true, "X-Nul", "a b"},
        {"X-Inner: a\rb\r\n", true, "X-Inner", "a b"},
        {"HTTP/1.1 200 OK\r\n", false, "", ""},
        {"\r\n", false, "", ""},
        {"  folded continuation\r\n", false, "", ""},
        {": no name\r\n", false, "", ""},
        {"No-Colon\r\n", false, "", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.line);
        std::string name, value;
        ASSERT_EQ(HostURLParseHeaderLine(test.line.data(), test.line.size(), name, value), test.field);
        if (test.field)
        {
            EXPECT_EQ(name, test.name);
            EXPECT_EQ(value, test.value);
        }
    }
}
} // namespace
