#include "Tests/Support/LocalHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Polling slices of the server thread, so that a stopping server is noticed soon.
constexpr int kSliceMilliseconds = 20;
constexpr size_t kMaximumRequestBytes = 1 << 20;

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, end - begin + 1);
}

int LoopbackSocket(uint16_t& port, bool listening)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        (listening && listen(fd, 16) != 0) || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}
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
    m_Listener = LoopbackSocket(m_Port, true);
    if (m_Listener >= 0)
        m_Thread = std::thread([this] { Serve(); });
}

LocalHTTPServer::~LocalHTTPServer()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop.store(true);
    }
    m_GateChanged.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_Listener >= 0)
        close(m_Listener);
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

void LocalHTTPServer::Serve()
{
    while (!m_Stop.load())
    {
        pollfd watch{m_Listener, POLLIN, 0};
        if (poll(&watch, 1, kSliceMilliseconds) <= 0)
            continue;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        HandleConnection(client);
        close(client);
    }
}

void LocalHTTPServer::HandleConnection(int socket)
{
    std::string received;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    while (!m_Stop.load() && received.size() < kMaximumRequestBytes)
    {
        if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + bodyLength)
            break;
        pollfd watch{socket, POLLIN, 0};
        if (poll(&watch, 1, kSliceMilliseconds) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = recv(socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return;
        received.append(buffer, static_cast<size_t>(got));
        if (headerEnd == std::string::npos)
        {
            headerEnd = received.find("\r\n\r\n");
            if (headerEnd != std::string::npos)
            {
                const size_t lengthAt = received.find("\r\nContent-Length:");
                if (lengthAt != std::string::npos && lengthAt < headerEnd)
                    bodyLength = std::strtoul(received.c_str() + lengthAt + 17, nullptr, 10);
            }
        }
    }
    if (headerEnd == std::string::npos)
        return;

    LocalHTTPRequest request;
    size_t lineStart = 0;
    bool first = true;
    while (lineStart < headerEnd)
    {
        size_t lineEnd = received.find("\r\n", lineStart);
        const std::string line = received.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (first)
        {
            first = false;
            const size_t space = line.find(' ');
            request.method = line.substr(0, space);
            request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
            continue;
        }
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    request.body = received.substr(headerEnd + 4, bodyLength);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    LocalHTTPReply reply(*this, socket);
    m_Handler(request, reply);
}

uint16_t UnusedLoopbackPort()
{
    uint16_t port = 0;
    // Bound but never listening: connections to it are refused while it stays open, and a
    // freshly closed port is not handed out again at once.
    const int fd = LoopbackSocket(port, false);
    if (fd >= 0)
        close(fd);
    return port;
}
