#include "Tools/ServiceStandIn/LoopbackServer.h"

#include "Tools/ServiceStandIn/JsonWriter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace StandIn
{
namespace
{
// A client that stops sending mid-request is let go after this long.
constexpr std::chrono::seconds kReadingTimeout{30};
// After an answer the connection is drained this long, so that a request body left unread
// (an answer of 413) does not turn the close into a reset that hides the answer.
constexpr std::chrono::seconds kLingerTimeout{2};
constexpr size_t kLingerBytes = 1 << 20;
constexpr size_t kMaximumConnections = 256;
constexpr size_t kReadBytes = 16 * 1024;

void SetBlocking(int socket, bool blocking)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags >= 0)
        fcntl(socket, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

void CloseWithReset(int socket)
{
    const linger abortive{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abortive, sizeof(abortive));
    close(socket);
}
} // namespace

int BindLoopbackSocket(uint16_t& port, bool listening)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        (listening && listen(fd, 64) != 0) || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

RefusingLoopbackPort::RefusingLoopbackPort()
{
    m_Socket = BindLoopbackSocket(m_Port, false);
}

RefusingLoopbackPort::~RefusingLoopbackPort()
{
    if (m_Socket >= 0)
        close(m_Socket);
}

HttpResponse JsonErrorResponse(int status, const std::string& reason)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("error");
    json.String(reason);
    json.EndObject();
    HttpResponse response;
    response.status = status;
    response.headers.emplace_back("Content-Type", "application/json");
    response.body = json.Text();
    return response;
}

std::string SerializeResponse(const HttpResponse& response)
{
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + HttpStatusText(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    text += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    text += response.body;
    return text;
}

void HttpExchange::Answer(HttpAnswer answer)
{
    if (m_Answered || m_Taken)
        return;
    m_Answer = std::move(answer);
    m_Answered = true;
}

int HttpExchange::TakeSocket()
{
    if (m_Answered || m_Taken)
        return -1;
    m_Taken = true;
    SetBlocking(m_Socket, true);
    return m_Socket;
}

struct LoopbackServer::Connection
{
    enum class Phase
    {
        Reading,
        Held,
        Sending,
        Closing,
        Done,
    };

    explicit Connection(int fd, HttpLimits limits) : socket(fd), parser(limits) {}

    int socket;
    Phase phase = Phase::Reading;
    HttpRequestParser parser;
    bool continueSent = false;
    Clock::time_point deadline;
    std::string pending;
    size_t sent = 0;
    size_t pieceBytes = 0;
    std::chrono::milliseconds pieceInterval{0};
    Clock::time_point nextPiece;
    // Reset instead of closing once the pending bytes are out (a drop mid-body).
    bool cutOff = false;
    HttpAnswer held;
    uint64_t heldOrder = 0;
    size_t drained = 0;
};

LoopbackServer::LoopbackServer(Handler handler, uint16_t port, HttpLimits limits)
    : m_Handler(std::move(handler)), m_Limits(limits), m_Port(port)
{
    m_Listener = BindLoopbackSocket(m_Port, true);
    if (m_Listener >= 0)
        SetBlocking(m_Listener, false);
    m_Wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

LoopbackServer::~LoopbackServer()
{
    for (const auto& connection : m_Connections)
        if (connection->socket >= 0)
            close(connection->socket);
    if (m_Listener >= 0)
        close(m_Listener);
    if (m_Wake >= 0)
        close(m_Wake);
}

void LoopbackServer::Stop()
{
    m_StopRequested.store(true);
    const uint64_t one = 1;
    if (m_Wake >= 0)
    {
        [[maybe_unused]] const ssize_t written = write(m_Wake, &one, sizeof(one));
    }
}

void LoopbackServer::Run()
{
    std::vector<pollfd> watches;
    std::vector<Connection*> watched;
    while (!m_StopRequested.load() && m_Listener >= 0)
    {
        const Clock::time_point now = Clock::now();
        watches.clear();
        watched.clear();
        watches.push_back({m_Wake, POLLIN, 0});
        if (m_Connections.size() < kMaximumConnections)
            watches.push_back({m_Listener, POLLIN, 0});
        for (const auto& connection : m_Connections)
        {
            short events = 0;
            if (connection->phase == Connection::Phase::Sending)
                events = connection->pieceBytes == 0 || now >= connection->nextPiece ? POLLOUT : 0;
            else
                events = POLLIN;
            watches.push_back({connection->socket, events, 0});
            watched.push_back(connection.get());
        }
        const int ready = poll(watches.data(), watches.size(), NextTimeoutMilliseconds(now));
        if (ready < 0 && errno != EINTR)
            break;
        if (m_StopRequested.load())
            break;
        size_t at = 0;
        if (watches[at++].revents != 0)
        {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(m_Wake, &count, sizeof(count));
        }
        if (m_Connections.size() < kMaximumConnections && watches[at++].revents != 0)
            Accept();
        for (size_t i = 0; i < watched.size(); ++i)
        {
            const short revents = watches[at + i].revents;
            Connection& connection = *watched[i];
            if (revents == 0 || connection.phase == Connection::Phase::Done)
                continue;
            if (connection.phase == Connection::Phase::Sending)
            {
                if ((revents & (POLLERR | POLLHUP)) != 0)
                    CloseQuietly(connection);
                else
                    SendPending(connection);
            }
            else
                ReadFrom(connection);
        }
        ServeTimers(Clock::now());
        m_Connections.remove_if([](const std::unique_ptr<Connection>& connection) {
            return connection->phase == Connection::Phase::Done;
        });
    }
}

int LoopbackServer::NextTimeoutMilliseconds(Clock::time_point now) const
{
    Clock::time_point next = now + std::chrono::seconds(1);
    for (const auto& connection : m_Connections)
    {
        if (connection->phase == Connection::Phase::Reading || connection->phase == Connection::Phase::Closing)
            next = std::min(next, connection->deadline);
        else if (connection->phase == Connection::Phase::Sending && connection->pieceBytes != 0)
            next = std::min(next, connection->nextPiece);
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::clamp<long long>(wait + 1, 0, 1000));
}

void LoopbackServer::ServeTimers(Clock::time_point now)
{
    for (const auto& connection : m_Connections)
    {
        if ((connection->phase == Connection::Phase::Reading || connection->phase == Connection::Phase::Closing) &&
            now >= connection->deadline)
        {
            CloseQuietly(*connection);
        }
    }
}

void LoopbackServer::Accept()
{
    for (;;)
    {
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        if (m_Connections.size() >= kMaximumConnections)
        {
            close(client);
            continue;
        }
        const int yes = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        auto connection = std::make_unique<Connection>(client, m_Limits);
        connection->deadline = Clock::now() + kReadingTimeout;
        m_Connections.push_back(std::move(connection));
    }
}

void LoopbackServer::ReadFrom(Connection& connection)
{
    char buffer[kReadBytes];
    const ssize_t got = recv(connection.socket, buffer, sizeof(buffer), 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got <= 0)
    {
        // The peer went (or broke the connection) before an answer, or after it while drained.
        CloseQuietly(connection);
        return;
    }
    if (connection.phase == Connection::Phase::Closing)
    {
        connection.drained += static_cast<size_t>(got);
        if (connection.drained > kLingerBytes)
        {
            CloseQuietly(connection);
        }
        return;
    }
    // A held answer waits; what the peer sends meanwhile is not read as another request.
    if (connection.phase == Connection::Phase::Held)
        return;
    connection.deadline = Clock::now() + kReadingTimeout;
    const HttpRequestParser::State state = connection.parser.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    if (state == HttpRequestParser::State::Body && connection.parser.WantsContinue() && !connection.continueSent)
    {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        connection.continueSent = true;
        [[maybe_unused]] const ssize_t written = send(connection.socket, kContinue, sizeof(kContinue) - 1, MSG_NOSIGNAL);
    }
    if (state == HttpRequestParser::State::Complete || state == HttpRequestParser::State::Refused)
        Dispatch(connection);
}

void LoopbackServer::Dispatch(Connection& connection)
{
    if (connection.parser.GetState() == HttpRequestParser::State::Refused)
    {
        const int status = connection.parser.RefusalStatus();
        if (m_RefusalObserver)
            m_RefusalObserver(status, connection.parser.RefusalReason());
        HttpAnswer answer;
        answer.response = JsonErrorResponse(status, connection.parser.RefusalReason());
        StartSending(connection, std::move(answer));
        return;
    }
    HttpExchange exchange(connection.parser.Request(), connection.socket);
    m_Handler(exchange);
    if (exchange.IsTaken())
    {
        connection.socket = -1;
        connection.phase = Connection::Phase::Done;
        return;
    }
    if (!exchange.IsAnswered())
    {
        HttpAnswer answer;
        answer.response = JsonErrorResponse(500, "the request was not answered");
        StartSending(connection, std::move(answer));
        return;
    }
    StartSending(connection, std::move(exchange.TakeAnswer()));
}

void LoopbackServer::StartSending(Connection& connection, HttpAnswer answer)
{
    switch (answer.delivery)
    {
    case HttpDelivery::Reset:
        Reset(connection);
        return;
    case HttpDelivery::Held:
        connection.phase = Connection::Phase::Held;
        connection.heldOrder = ++m_HoldCounter;
        connection.held = std::move(answer);
        return;
    case HttpDelivery::Whole:
    case HttpDelivery::Pieces:
    case HttpDelivery::DropMidBody:
        break;
    }
    connection.pending = SerializeResponse(answer.response);
    connection.sent = 0;
    connection.pieceBytes = 0;
    if (answer.delivery == HttpDelivery::Pieces)
    {
        connection.pieceBytes = std::max<size_t>(1, answer.pieceBytes);
        connection.pieceInterval = answer.pieceInterval;
        connection.nextPiece = Clock::now();
    }
    else if (answer.delivery == HttpDelivery::DropMidBody)
    {
        const size_t body = answer.response.body.size();
        const size_t head = connection.pending.size() - body;
        connection.pending.resize(body > 1 ? head + body / 2 : head / 2);
        connection.cutOff = true;
    }
    connection.phase = Connection::Phase::Sending;
    SendPending(connection);
}

void LoopbackServer::SendPending(Connection& connection)
{
    const Clock::time_point now = Clock::now();
    if (connection.pieceBytes != 0 && now < connection.nextPiece)
        return;
    while (connection.sent < connection.pending.size())
    {
        size_t length = connection.pending.size() - connection.sent;
        if (connection.pieceBytes != 0)
            length = std::min(length, connection.pieceBytes);
        const ssize_t written = send(connection.socket, connection.pending.data() + connection.sent, length, MSG_NOSIGNAL);
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (written <= 0)
        {
            CloseQuietly(connection);
            return;
        }
        connection.sent += static_cast<size_t>(written);
        if (connection.pieceBytes != 0)
        {
            connection.nextPiece = now + connection.pieceInterval;
            if (connection.sent < connection.pending.size())
                return;
        }
    }
    if (connection.cutOff)
    {
        Reset(connection);
        return;
    }
    BeginClosing(connection);
}

void LoopbackServer::BeginClosing(Connection& connection)
{
    shutdown(connection.socket, SHUT_WR);
    connection.phase = Connection::Phase::Closing;
    connection.deadline = Clock::now() + kLingerTimeout;
    connection.pending.clear();
}

void LoopbackServer::CloseQuietly(Connection& connection)
{
    close(connection.socket);
    connection.phase = Connection::Phase::Done;
}

void LoopbackServer::Reset(Connection& connection)
{
    CloseWithReset(connection.socket);
    connection.phase = Connection::Phase::Done;
}

size_t LoopbackServer::ReleaseHeld(const std::string& tagPrefix)
{
    std::vector<Connection*> released;
    for (const auto& connection : m_Connections)
        if (connection->phase == Connection::Phase::Held && connection->held.holdTag.rfind(tagPrefix, 0) == 0)
            released.push_back(connection.get());
    std::sort(released.begin(), released.end(),
              [](const Connection* a, const Connection* b) { return a->heldOrder < b->heldOrder; });
    for (Connection* connection : released)
    {
        HttpAnswer answer = std::move(connection->held);
        answer.delivery = HttpDelivery::Whole;
        StartSending(*connection, std::move(answer));
    }
    return released.size();
}

size_t LoopbackServer::HeldCount() const
{
    return static_cast<size_t>(std::count_if(m_Connections.begin(), m_Connections.end(), [](const auto& connection) {
        return connection->phase == Connection::Phase::Held;
    }));
}
} // namespace StandIn
