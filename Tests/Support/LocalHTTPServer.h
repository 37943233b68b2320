#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP/1.1 server for tests of web requests on 127.0.0.1 with a port the system
// chooses: the stand-in's loopback server reads each request on a thread of its own and hands
// its socket to the handler, one connection at a time. The handler writes whatever bytes it
// likes, so tests can also send broken answers.

struct LocalHTTPRequest
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared ignoring case; empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

class LocalHTTPServer;

namespace StandIn
{
class HttpExchange;
class LoopbackServer;
}

class LocalHTTPReply
{
public:
    LocalHTTPReply(LocalHTTPServer& server, int socket) : m_Server(server), m_Socket(socket) {}

    // False once the peer has gone.
    bool Send(const std::string& bytes);
    // A whole answer with "Connection: close"; without a length the body ends at the close.
    void Respond(int status, const std::string& reason, const std::vector<std::pair<std::string, std::string>>& headers,
                 const std::string& body, bool withLength = true);
    // Blocks until the client closes the connection or the server stops; true for a close.
    bool WaitForPeerClose();
    // Blocks until the test opens the gate (LocalHTTPServer::OpenGate) or the server stops.
    void WaitForGate();

private:
    LocalHTTPServer& m_Server;
    int m_Socket;
};

class LocalHTTPServer
{
public:
    using Handler = std::function<void(const LocalHTTPRequest&, LocalHTTPReply&)>;

    explicit LocalHTTPServer(Handler handler);
    ~LocalHTTPServer();
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    bool IsListening() const;
    uint16_t GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string URL(const std::string& path) const;

    std::vector<LocalHTTPRequest> GetRequests() const;
    size_t GetRequestCount() const;
    // Waits until that many connections were seen closing by the peer while a handler waited for
    // it. The server thread sees a close on its own time, after the client has let go, so pumping
    // the client cannot tell when it happens; the timeout only guards against a hang.
    bool WaitForPeerCloseCount(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    void OpenGate();

private:
    friend class LocalHTTPReply;

    void HandleExchange(StandIn::HttpExchange& exchange);

    Handler m_Handler;
    std::unique_ptr<StandIn::LoopbackServer> m_Core;
    uint16_t m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_PeerCloses{0};
    mutable std::mutex m_Mutex;
    std::condition_variable m_GateChanged;
    std::condition_variable m_PeerClosed;
    bool m_GateOpen = false;
    std::vector<LocalHTTPRequest> m_Requests;
    std::thread m_Thread;
};

// A loopback port on which nothing listens.
uint16_t UnusedLoopbackPort();
