#pragma once

#include "Tools/ServiceStandIn/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// An HTTP/1.1 server on 127.0.0.1 that serves its connections side by side on one thread over
// poll: a request read, its handler asked, its answer sent as the handler chose (whole, held
// until released, in slow pieces, cut off mid-body, or the connection reset), and the
// connection closed. A held or slow answer holds no other connection.
namespace StandIn
{
// A TCP socket bound to 127.0.0.1 (port 0: one the system chooses, written back); -1 on failure.
int BindLoopbackSocket(uint16_t& port, bool listening);

// A loopback port kept bound but not listening while this lives: connections to it are refused
// and the system hands it to nobody else.
class RefusingLoopbackPort
{
public:
    RefusingLoopbackPort();
    ~RefusingLoopbackPort();
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;
    uint16_t Port() const { return m_Port; }

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
};

struct HttpResponse
{
    int status = 200;
    // Besides the length and "Connection: close", which every answer carries.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// How an answer leaves.
enum class HttpDelivery
{
    Whole,
    // Kept until ReleaseHeld names its tag, then sent whole.
    Held,
    // The bytes in pieces of pieceBytes, one every pieceInterval.
    Pieces,
    // The head and the first half of the body, then the connection closes.
    DropMidBody,
    // Nothing: the connection is reset at once.
    Reset,
};

struct HttpAnswer
{
    HttpResponse response;
    HttpDelivery delivery = HttpDelivery::Whole;
    std::string holdTag;
    size_t pieceBytes = 64;
    std::chrono::milliseconds pieceInterval{10};
};

// The body of an error answer: {"error": reason}.
HttpResponse JsonErrorResponse(int status, const std::string& reason);
// The bytes of a response: status line, headers, length, "Connection: close", body.
std::string SerializeResponse(const HttpResponse& response);

// One request in the hands of its handler, which answers it or takes its socket.
class HttpExchange
{
public:
    HttpExchange(const HttpRequest& request, int socket) : m_Request(request), m_Socket(socket) {}
    const HttpRequest& Request() const { return m_Request; }
    void Answer(HttpAnswer answer);
    // The connection's socket, set to blocking and handed over: the server forgets it and the
    // taker closes it. -1 once taken or answered.
    int TakeSocket();

    bool IsAnswered() const { return m_Answered; }
    bool IsTaken() const { return m_Taken; }
    HttpAnswer& TakeAnswer() { return m_Answer; }

private:
    const HttpRequest& m_Request;
    int m_Socket;
    bool m_Answered = false;
    bool m_Taken = false;
    HttpAnswer m_Answer;
};

class LoopbackServer
{
public:
    using Handler = std::function<void(HttpExchange&)>;
    // A request refused before its handler saw it: its status and why.
    using RefusalObserver = std::function<void(int status, const std::string& reason)>;

    // port 0: one the system chooses.
    LoopbackServer(Handler handler, uint16_t port = 0, HttpLimits limits = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsListening() const { return m_Listener >= 0; }
    uint16_t Port() const { return m_Port; }
    void SetRefusalObserver(RefusalObserver observer) { m_RefusalObserver = std::move(observer); }

    // Serves until Stop; the handler runs on this thread.
    void Run();
    // From any thread (and from a signal handler): Run returns soon.
    void Stop();

    // From a handler: every held answer whose tag begins with the prefix leaves now, in the order
    // they were held; how many.
    size_t ReleaseHeld(const std::string& tagPrefix);
    size_t HeldCount() const;

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void Accept();
    void ReadFrom(Connection& connection);
    void Dispatch(Connection& connection);
    void StartSending(Connection& connection, HttpAnswer answer);
    void SendPending(Connection& connection);
    void BeginClosing(Connection& connection);
    void CloseQuietly(Connection& connection);
    void Reset(Connection& connection);
    int NextTimeoutMilliseconds(Clock::time_point now) const;
    void ServeTimers(Clock::time_point now);

    Handler m_Handler;
    HttpLimits m_Limits;
    RefusalObserver m_RefusalObserver;
    int m_Listener = -1;
    int m_Wake = -1;
    std::atomic<bool> m_StopRequested{false};
    uint64_t m_HoldCounter = 0;
    uint16_t m_Port = 0;
    std::list<std::unique_ptr<Connection>> m_Connections;
};
} // namespace StandIn
