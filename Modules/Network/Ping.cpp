#include "Modules/Network/Ping.h"

#include "Kits/NetKit/NetKitClock.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{
int OpenIcmpSocket()
{
    return socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
}

int SetSocketReceiveTimeout(int fd, long seconds, long microseconds)
{
    timeval timeout{};
    timeout.tv_sec = seconds;
    timeout.tv_usec = microseconds;
    return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
}

int ConnectSocket(int fd, const sockaddr_in& address)
{
    return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

ssize_t SendBytes(int fd, const uint8_t* data, size_t length)
{
    return send(fd, data, length, 0);
}

ssize_t ReceiveBytes(int fd, uint8_t* data, size_t length)
{
    return recv(fd, data, length, 0);
}

constexpr PingSocketLayer kSystemLayer{&OpenIcmpSocket, &SetSocketReceiveTimeout, &ConnectSocket, &SendBytes,
                                       &ReceiveBytes,   &close,                   &RakNetClockMilliseconds};
const PingSocketLayer* s_Layer = &kSystemLayer;

constexpr InterfaceListSource kSystemInterfaces{&getifaddrs, &freeifaddrs};
const InterfaceListSource* s_Interfaces = &kSystemInterfaces;

// The system's error text after the message, as perror prints it.
void PrintSystemError(const char* message, int error)
{
    ConsolePrintfError("%s: %s\n", message, std::strerror(error));
}

// What a failed step leaves: the socket closed, time -1 and done false.
void CloseAfterFailure(int fd, const char* message)
{
    PrintSystemError(message, errno);
    s_Layer->close(fd);
}

void* PingWorkerEntry(void* record)
{
    PingThreadMain(*static_cast<PingRecord*>(record));
    return nullptr;
}
} // namespace

const PingSocketLayer& SystemPingSocketLayer()
{
    return kSystemLayer;
}

void SetPingSocketLayer(const PingSocketLayer* layer)
{
    s_Layer = layer != nullptr ? layer : &kSystemLayer;
}

uint16_t InternetChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
    {
        uint16_t word = 0;
        std::memcpy(&word, bytes + i, sizeof(word));
        sum += word;
    }
    if (i < length)
    {
        uint16_t last = 0;
        std::memcpy(&last, bytes + i, 1);
        sum += last;
    }
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum & 0xFFFF);
}

void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize])
{
    std::memset(packet, 0, sizeof(packet));
    packet[0] = 8;
    std::memset(packet + 8, 'X', kEchoRequestSize - 9);
    packet[kEchoRequestSize - 1] = 'E';
    const uint16_t checksum = InternetChecksum(packet, sizeof(packet));
    std::memcpy(packet + 2, &checksum, sizeof(checksum));
}

void PingThreadMain(PingRecord& record)
{
    std::string address;
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        record.time = -1;
        record.done = false;
        address = record.address;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (address.empty())
        ReportLogMessage("No IP present in PingTime structure.", 0, "", 0, kLogModeError, 0);
    else if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        ConsolePrintfError("Ping: '%s' is not an IPv4 address\n", address.c_str());
    else if (const int fd = s_Layer->open(); fd < 0)
        PrintSystemError("Ping: Error creating socket", errno);
    else if (s_Layer->setReceiveTimeout(fd, 1, 0) != 0)
        CloseAfterFailure(fd, "Ping: Error setting socket options");
    else if (s_Layer->connect(fd, target) != 0)
        CloseAfterFailure(fd, "Ping: Error during connect");
    else
    {
        uint8_t packet[kEchoRequestSize];
        BuildEchoRequest(packet);
        const uint64_t sentAt = s_Layer->clockMilliseconds();
        if (s_Layer->send(fd, packet, sizeof(packet)) != static_cast<ssize_t>(sizeof(packet)))
            CloseAfterFailure(fd, "Ping: Error sending ICMP packet");
        else
        {
            uint8_t reply[kEchoRequestSize];
            const ssize_t received = s_Layer->receive(fd, reply, sizeof(reply));
            int32_t result = -1;
            if (received < 0)
                PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.", errno);
            else if (received > 0)
                result = static_cast<int32_t>(s_Layer->clockMilliseconds() - sentAt);
            if (received == 0)
            {
                ConsolePrintf("Ping: Nothing to receive\n");
                s_Layer->close(fd);
            }
            else
            {
                if (s_Layer->close(fd) != 0)
                    PrintSystemError("Ping: Error closing socket", errno);
                record.Complete(result);
            }
        }
    }
    record.Release();
}

PingQueue::PingQueue()
{
    m_Worker.SetName("Ping");
}

PingQueue::~PingQueue()
{
    WaitForWorker();
    for (PingRecord* record : m_Queue)
        record->Release();
}

void PingQueue::Enqueue(PingRecord& record)
{
    record.Retain();
    m_Queue.push_back(&record);
}

void PingQueue::Update()
{
    if (m_Queue.empty() || m_Worker.IsRunning())
        return;
    // The finished worker is reaped before it is started again.
    if (m_Worker.HasThread())
        m_Worker.WaitForExit(false);
    PingRecord* record = m_Queue.front();
    m_Queue.pop_front();
    m_Worker.Run(&PingWorkerEntry, record);
}

void PingQueue::WaitForWorker()
{
    if (m_Worker.HasThread())
        m_Worker.WaitForExit(false);
}

void SetInterfaceListSource(const InterfaceListSource* source)
{
    s_Interfaces = source != nullptr ? source : &kSystemInterfaces;
}

int GetInterfaceAddresses(char (&buffer)[kMaxInterfaceAddresses][kInterfaceAddressLength])
{
    std::memset(buffer, 0, sizeof(buffer));
    ifaddrs* list = nullptr;
    if (s_Interfaces->list(&list) != 0)
    {
        PrintSystemError("Error getting interface addresses", errno);
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = list; entry != nullptr && count < kMaxInterfaceAddresses; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char* slot = buffer[count];
        if (inet_ntop(AF_INET, &address->sin_addr, slot, kInterfaceAddressLength) == nullptr)
        {
            ConsolePrintf("%s: inet_ntop failed!\n", entry->ifa_name != nullptr ? entry->ifa_name : "");
            std::memset(slot, 0, kInterfaceAddressLength);
            continue;
        }
        // Loopback is no address another host can reach: the next one takes its slot.
        if (std::strcmp(slot, "127.0.0.1") == 0)
            std::memset(slot, 0, kInterfaceAddressLength);
        else
            ++count;
    }
    s_Interfaces->release(list);
    return count;
}
