#include "Tests/Support/LocalHTTPServer.h"

#include "Tools/ServiceStandIn/LoopbackServer.h"

#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Polling slices of a handler's waits, so that a stopping server is noticed soon.
constexpr int kSliceMilliseconds = 20;
// What the tests' requests may hold, larger than the stand-in's own limits.
constexpr size_t kMaximumHeadBytes = 64 * 1024;
constexpr size_t kMaximumBodyBytes = 1 << 20;
} // namespace

std::string LocalHTTPRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
    {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return std::string();
}

bool LocalHTTPRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
    {
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

bool LocalHTTPReply::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t written = send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

void LocalHTTPReply::Respond(int status, const std::string& reason,
                             const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body,
                             bool withLength)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const auto& [name, value] : headers)
        text += name + ": " + value + "\r\n";
    if (withLength)
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n";
    text += body;
    Send(text);
}

bool LocalHTTPReply::WaitForPeerClose()
{
    while (!m_Server.m_Stop.load())
    {
        pollfd watch{m_Socket, POLLIN, 0};
        if (poll(&watch, 1, kSliceMilliseconds) <= 0)
            continue;
        char scratch[256];
        const ssize_t got = recv(m_Socket, scratch, sizeof(scratch), 0);
        if (got <= 0)
        {
            {
                std::lock_guard<std::mutex> lock(m_Server.m_Mutex);
                m_Server.m_PeerCloses.fetch_add(1);
            }
            m_Server.m_PeerClosed.notify_all();
            return true;
        }
    }
    return false;
}

bool LocalHTTPServer::WaitForPeerCloseCount(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_PeerClosed.wait_for(lock, timeout, [&] { return m_PeerCloses.load() >= count; });
}

void LocalHTTPReply::WaitForGate()
{
    std::unique_lock<std::mutex> lock(m_Server.m_Mutex);
    m_Server.m_GateChanged.wait(lock, [this] { return m_Server.m_GateOpen || m_Server.m_Stop.load(); });
}

LocalHTTPServer::LocalHTTPServer(Handler handler) : m_Handler(std::move(handler))
{
    StandIn::HttpLimits limits;
    limits.headBytes = kMaximumHeadBytes;
    limits.bodyBytes = kMaximumBodyBytes;
    m_Core = std::make_unique<StandIn::LoopbackServer>(
        [this](StandIn::HttpExchange& exchange) { HandleExchange(exchange); }, 0, limits);
    m_Port = m_Core->Port();
    if (m_Core->IsListening())
        m_Thread = std::thread([this] { m_Core->Run(); });
}

LocalHTTPServer::~LocalHTTPServer()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop.store(true);
    }
    m_GateChanged.notify_all();
    m_Core->Stop();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool LocalHTTPServer::IsListening() const
{
    return m_Core->IsListening();
}

std::string LocalHTTPServer::URL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<LocalHTTPRequest> LocalHTTPServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t LocalHTTPServer::GetRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void LocalHTTPServer::OpenGate()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_GateOpen = true;
    }
    m_GateChanged.notify_all();
}

// The handler gets the connection's socket and runs on the server's thread, so connections are
// served one at a time and a waiting handler holds the next one back, as tests expect.
void LocalHTTPServer::HandleExchange(StandIn::HttpExchange& exchange)
{
    const StandIn::HttpRequest& read = exchange.Request();
    LocalHTTPRequest request;
    request.method = read.method;
    request.target = read.target;
    request.headers = read.headers;
    request.body = read.body;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    const int socket = exchange.TakeSocket();
    LocalHTTPReply reply(*this, socket);
    m_Handler(request, reply);
    close(socket);
}

uint16_t UnusedLoopbackPort()
{
    uint16_t port = 0;
    // Bound but never listening: connections to it are refused while it stays open, and a
    // freshly closed port is not handed out again at once.
    const int fd = StandIn::BindLoopbackSocket(port, false);
    if (fd >= 0)
        close(fd);
    return port;
}
