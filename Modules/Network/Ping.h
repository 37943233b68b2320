#pragma once

#include "Runtime/Bindings/PlatformServiceBindings.h"
#include "Runtime/Foundation/Threads/EngineThread.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>

struct ifaddrs;
struct sockaddr_in;

// The system calls a ping makes, so that tests can stand in for an unanswering host or a
// failing send without a network. The defaults are the IPv4 datagram ICMP socket and the kit's
// millisecond clock.
struct PingSocketLayer
{
    int (*open)();
    int (*setReceiveTimeout)(int socket, long seconds, long microseconds);
    int (*connect)(int socket, const sockaddr_in& address);
    ssize_t (*send)(int socket, const uint8_t* data, size_t length);
    ssize_t (*receive)(int socket, uint8_t* data, size_t length);
    int (*close)(int socket);
    uint64_t (*clockMilliseconds)();
};
const PingSocketLayer& SystemPingSocketLayer();
// Null restores the system's.
void SetPingSocketLayer(const PingSocketLayer* layer);

constexpr size_t kEchoRequestSize = 64;
// The ones' complement of the ones' complement sum of the bytes as 16-bit words in memory order.
uint16_t InternetChecksum(const uint8_t* bytes, size_t length);
// Type 8, code 0, identifier and sequence 0, 'X' payload ending in 'E', checksum filled in.
void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize]);

// Measures one echo round trip into the record and lets go of the reference the worker was
// given. Runs on the ping worker.
void PingThreadMain(PingRecord& record);

// Pings waiting for the worker, first in first out, each holding one reference. At most one is
// started a frame, and only when the previous one has finished, so pings never overlap.
class PingQueue
{
public:
    PingQueue();
    ~PingQueue();
    PingQueue(const PingQueue&) = delete;
    PingQueue& operator=(const PingQueue&) = delete;

    void Enqueue(PingRecord& record);
    // The frame's step: starts the worker on the front request when it is idle.
    void Update();
    void WaitForWorker();
    size_t Waiting() const { return m_Queue.size(); }
    bool IsWorkerRunning() const { return m_Worker.IsRunning(); }

private:
    std::deque<PingRecord*> m_Queue;
    EngineThread m_Worker;
};

constexpr int kMaxInterfaceAddresses = 10;
constexpr int kInterfaceAddressLength = 16;
// This host's IPv4 addresses on interfaces that are up, 127.0.0.1 left out, at most ten, each a
// zero-padded dotted text. Answers the count.
int GetInterfaceAddresses(char (&buffer)[kMaxInterfaceAddresses][kInterfaceAddressLength]);

// Where the interface list comes from (getifaddrs and freeifaddrs by default); null restores it.
struct InterfaceListSource
{
    int (*list)(ifaddrs** result);
    void (*release)(ifaddrs* list);
};
void SetInterfaceListSource(const InterfaceListSource* source);
