// Pings and the interface list: the checksum, the echo request, each failure of the worker's
// socket calls (through a socket layer that stands in for the system), the queue's one-at-a-time
// order on the manager's frame, a real ping inside a network namespace of its own, and the
// interface list from a list the test builds.
#include "Modules/Network/Ping.h"

#include "Tests/Network/NetworkTestFixture.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>

namespace
{
TEST(InternetChecksum, MatchesTheWorkedExampleAndVerifiesToZero)
{
    // The eight bytes of the classic worked example: the sum 0xddf2 complemented, 0x220d on the wire.
    const uint8_t bytes[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    const uint16_t checksum = InternetChecksum(bytes, sizeof(bytes));
    uint8_t wire[2];
    std::memcpy(wire, &checksum, 2);
    EXPECT_EQ(wire[0], 0x22);
    EXPECT_EQ(wire[1], 0x0d);
    // An odd byte counts as the low byte of a last word in memory order.
    const uint8_t odd[] = {0x00, 0x01, 0xf2};
    const uint8_t oddPadded[] = {0x00, 0x01, 0xf2, 0x00};
    EXPECT_EQ(InternetChecksum(odd, 3), InternetChecksum(oddPadded, 4));

    uint8_t packet[kEchoRequestSize];
    BuildEchoRequest(packet);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(packet[i], 0) << i;
    for (int i = 8; i < 63; ++i)
        EXPECT_EQ(packet[i], 'X') << i;
    // A packet with its checksum in place sums to all ones.
    EXPECT_EQ(InternetChecksum(packet, sizeof(packet)), 0);
}

// The socket layer the worker sees in these tests: each call can fail, receive can wait for the
// test to let it answer.
struct FakeSockets
{
    int failAt = 0; // 1 open, 2 options, 3 connect, 4 send
    ssize_t sendResult = kEchoRequestSize;
    ssize_t receiveResult = kEchoRequestSize;
    int receiveErrno = 0;
    uint64_t clock = 1000;
    uint64_t roundTrip = 7;
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
    long timeoutSeconds = -1;
    long timeoutMicroseconds = -1;
    std::vector<std::string> connected;
    uint8_t sent[kEchoRequestSize] = {};
    bool holdReceive = false;
    std::mutex mutex;
    std::condition_variable released;
};
FakeSockets* s_Fake = nullptr;

const PingSocketLayer kFakeLayer{
    []() -> int {
        if (s_Fake->failAt == 1)
        {
            errno = EACCES;
            return -1;
        }
        ++s_Fake->opened;
        return 42;
    },
    [](int, long seconds, long microseconds) -> int {
        s_Fake->timeoutSeconds = seconds;
        s_Fake->timeoutMicroseconds = microseconds;
        return s_Fake->failAt == 2 ? -1 : 0;
    },
    [](int, const sockaddr_in& address) -> int {
        char text[16];
        inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
        std::lock_guard<std::mutex> lock(s_Fake->mutex);
        s_Fake->connected.push_back(text);
        return s_Fake->failAt == 3 ? -1 : 0;
    },
    [](int, const uint8_t* data, size_t length) -> ssize_t {
        std::memcpy(s_Fake->sent, data, std::min(length, sizeof(s_Fake->sent)));
        return s_Fake->failAt == 4 ? 10 : s_Fake->sendResult;
    },
    [](int, uint8_t*, size_t) -> ssize_t {
        std::unique_lock<std::mutex> lock(s_Fake->mutex);
        s_Fake->released.wait(lock, [] { return !s_Fake->holdReceive; });
        s_Fake->clock += s_Fake->roundTrip;
        errno = s_Fake->receiveErrno;
        return s_Fake->receiveResult;
    },
    [](int) -> int {
        ++s_Fake->closed;
        return 0;
    },
    []() -> uint64_t { return s_Fake->clock; },
};

class PingWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Fake = &fake;
        SetPingSocketLayer(&kFakeLayer);
    }
    void TearDown() override
    {
        SetPingSocketLayer(nullptr);
        s_Fake = nullptr;
    }
    // A record as a script holds it, plus the worker's reference.
    static PingRecord* NewRecord(const char* address)
    {
        auto* record = new PingRecord();
        record->address = address;
        record->Retain();
        return record;
    }
    FakeSockets fake;
};

TEST_F(PingWorkerTest, EachOutcomeLeavesTheRecordAsTheWorkerDefines)
{
    struct Case
    {
        const char* name;
        int failAt;
        ssize_t receiveResult;
        int receiveErrno;
        const char* printed;
        bool done;
        int32_t time;
    };
    const Case cases[] = {
        {"answered", 0, kEchoRequestSize, 0, nullptr, true, 7},
        {"socket refused", 1, 0, 0, "Ping: Error creating socket", false, -1},
        {"options refused", 2, 0, 0, "Ping: Error setting socket options", false, -1},
        {"connect refused", 3, 0, 0, "Ping: Error during connect", false, -1},
        {"short send", 4, 0, 0, "Ping: Error sending ICMP packet", false, -1},
        {"no answer in time", 0, -1, EAGAIN, "Ping: Error receiving ICMP packet response. Possibly a timeout.", true,
         -1},
        {"nothing to receive", 0, 0, 0, "Ping: Nothing to receive", false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fake.failAt = c.failAt;
        fake.receiveResult = c.receiveResult;
        fake.receiveErrno = c.receiveErrno;
        fake.opened = 0;
        fake.closed = 0;
        PingRecord* record = NewRecord("10.1.2.3");
        ConsoleCapture console;
        PingThreadMain(*record);
        if (c.printed != nullptr)
        {
            EXPECT_TRUE(console.Contains(c.printed)) << console.Text();
        }
        {
            std::lock_guard<std::mutex> lock(record->mutex);
            EXPECT_EQ(record->done, c.done);
            EXPECT_EQ(record->time, c.time);
            // The worker let go of its reference; the script's is left.
            EXPECT_EQ(record->referenceCount, 1);
        }
        EXPECT_EQ(fake.opened.load(), fake.closed.load()) << "every socket opened is closed";
        if (c.failAt == 0 || c.failAt > 2)
        {
            // An unanswered ping waits one second for its reply.
            EXPECT_EQ(fake.timeoutSeconds, 1);
            EXPECT_EQ(fake.timeoutMicroseconds, 0);
        }
        record->Release();
    }
    EXPECT_EQ(fake.connected.front(), "10.1.2.3");
    EXPECT_EQ(InternetChecksum(fake.sent, kEchoRequestSize), 0);
}

TEST_F(PingWorkerTest, AnEmptyAddressIsAnErrorAndNeverFinishes)
{
    PingRecord* record = NewRecord("");
    {
        std::lock_guard<std::mutex> lock(record->mutex);
        record->time = 5;
        record->done = true;
    }
    ConsoleCapture console;
    PingThreadMain(*record);
    EXPECT_TRUE(console.Contains("No IP present in PingTime structure.")) << console.Text();
    EXPECT_FALSE(record->done);
    EXPECT_EQ(record->time, -1);
    EXPECT_EQ(fake.opened.load(), 0);
    record->Release();
}

class PingQueueTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        s_Fake = &fake;
        SetPingSocketLayer(&kFakeLayer);
    }
    void TearDown() override
    {
        Release();
        for (NetworkManager* manager : managers)
            manager->GetPingQueue().WaitForWorker();
        NetworkTest::TearDown();
        SetPingSocketLayer(nullptr);
        s_Fake = nullptr;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.holdReceive = false;
        }
        fake.released.notify_all();
    }
    FakeSockets fake;
};

TEST_F(PingQueueTest, PingsStartedInOneFrameAreMeasuredOneAfterTheOtherOnLaterFrames)
{
    NetworkManager& manager = MakeManager();
    SetGlobalManager(kNetworkManagerSlot, &manager);
    // The player's start-up installs the starter that hands scripts' pings to the manager.
    PingStarter starter = GetPingStarter();
    ASSERT_NE(starter, nullptr);
    fake.holdReceive = true;
    auto* first = new PingRecord();
    first->address = "10.0.0.1";
    auto* second = new PingRecord();
    second->address = "10.0.0.2";
    starter(*first);
    starter(*second);
    EXPECT_EQ(manager.GetPingQueue().Waiting(), 2u);

    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetPingQueue().Waiting(), 1u);
    // While the first waits for its reply, later frames start nothing.
    manager.NetworkUpdate();
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetPingQueue().Waiting(), 1u);

    Release();
    manager.GetPingQueue().WaitForWorker();
    EXPECT_TRUE(first->done);
    EXPECT_FALSE(second->done);
    manager.NetworkUpdate();
    manager.GetPingQueue().WaitForWorker();
    EXPECT_EQ(manager.GetPingQueue().Waiting(), 0u);
    EXPECT_TRUE(second->done);
    EXPECT_EQ(second->time, 7);
    EXPECT_EQ(fake.connected, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    // Only the scripts' references are left.
    EXPECT_EQ(first->referenceCount, 1);
    EXPECT_EQ(second->referenceCount, 1);
    first->Release();
    second->Release();
    SetGlobalManager(kNetworkManagerSlot, nullptr);
}

TEST_F(PingQueueTest, AManagerGoingAwayLetsGoOfThePingsStillWaiting)
{
    NetworkManager& manager = MakeManager();
    auto* record = new PingRecord();
    record->address = "10.0.0.9";
    manager.GetPingQueue().Enqueue(*record);
    EXPECT_EQ(record->referenceCount, 2);
    DeleteObject(&manager);
    managers.clear();
    EXPECT_EQ(record->referenceCount, 1);
    EXPECT_FALSE(record->done);
    record->Release();
}

// Brings the namespace's loopback up and lets every group open datagram ICMP sockets there.
bool PrepareNamespace()
{
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up)
    {
        request.ifr_flags |= IFF_UP;
        up = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    close(fd);
    if (!up)
        return false;
    std::ofstream range("/proc/sys/net/ipv4/ping_group_range");
    range << "0 2147483647\n";
    range.close();
    return range.good();
}

TEST(PingNamespace, ARealEchoToLoopbackComesBackInItsOwnNetworkNamespace)
{
    constexpr int kRefused = 77;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (!PrepareNamespace())
            _exit(kRefused);
        auto* record = new PingRecord();
        record->address = "127.0.0.1";
        record->Retain();
        PingThreadMain(*record);
        const bool answered = record->done && record->time >= 0 && record->time < 1000;
        _exit(answered ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kRefused)
        GTEST_SKIP() << "no network namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A hand-made interface list in place of the system's.
struct FakeInterface
{
    const char* name;
    const char* address; // null: an IPv6 entry
    bool up;
};
std::vector<FakeInterface> s_Interfaces;
std::vector<ifaddrs> s_Entries;
std::vector<sockaddr_in6> s_Addresses;

int ListFake(ifaddrs** result)
{
    s_Entries.assign(s_Interfaces.size(), ifaddrs{});
    s_Addresses.assign(s_Interfaces.size(), sockaddr_in6{});
    for (size_t i = 0; i < s_Interfaces.size(); ++i)
    {
        ifaddrs& entry = s_Entries[i];
        entry.ifa_name = const_cast<char*>(s_Interfaces[i].name);
        entry.ifa_flags = s_Interfaces[i].up ? IFF_UP : 0;
        if (s_Interfaces[i].address != nullptr)
        {
            auto* address = reinterpret_cast<sockaddr_in*>(&s_Addresses[i]);
            address->sin_family = AF_INET;
            inet_pton(AF_INET, s_Interfaces[i].address, &address->sin_addr);
        }
        else
            s_Addresses[i].sin6_family = AF_INET6;
        entry.ifa_addr = reinterpret_cast<sockaddr*>(&s_Addresses[i]);
        entry.ifa_next = i + 1 < s_Interfaces.size() ? &s_Entries[i + 1] : nullptr;
    }
    *result = s_Entries.empty() ? nullptr : s_Entries.data();
    return 0;
}

int ListFails(ifaddrs**)
{
    errno = ENOMEM;
    return -1;
}

void ReleaseFake(ifaddrs*) {}

TEST(InterfaceAddresses, LoopbackDownAndIPv6InterfacesAreLeftOutAndTenAreKept)
{
    const InterfaceListSource source{&ListFake, &ReleaseFake};
    SetInterfaceListSource(&source);
    char buffer[kMaxInterfaceAddresses][kInterfaceAddressLength];

    s_Interfaces = {{"lo", "127.0.0.1", true},
                    {"eth0", "192.168.1.5", true},
                    {"eth0", nullptr, true},
                    {"eth1", "10.0.0.2", true},
                    {"eth2", "10.9.9.9", false}};
    EXPECT_EQ(GetInterfaceAddresses(buffer), 2);
    EXPECT_STREQ(buffer[0], "192.168.1.5");
    EXPECT_STREQ(buffer[1], "10.0.0.2");
    EXPECT_EQ(buffer[2][0], '\0');
    // Each slot is zero-padded, as the host row carries it.
    EXPECT_EQ(std::count(buffer[1], buffer[1] + kInterfaceAddressLength, '\0'), 8);

    s_Interfaces.clear();
    static const char* const kMany[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6",
                                        "10.0.0.7", "10.0.0.8", "10.0.0.9", "10.0.0.10", "10.0.0.11", "10.0.0.12"};
    for (const char* address : kMany)
        s_Interfaces.push_back({"eth", address, true});
    EXPECT_EQ(GetInterfaceAddresses(buffer), kMaxInterfaceAddresses);
    EXPECT_STREQ(buffer[9], "10.0.0.10");

    const InterfaceListSource failing{&ListFails, &ReleaseFake};
    SetInterfaceListSource(&failing);
    ConsoleCapture console;
    EXPECT_EQ(GetInterfaceAddresses(buffer), 0);
    EXPECT_TRUE(console.Contains("Error getting interface addresses")) << console.Text();
    SetInterfaceListSource(nullptr);
}
} // namespace
