// KestoEngine.Ping over the engine's ping records: the networking module's seam starts and
// answers them; the managed object holds one reference until it lets go.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/PlatformServiceBindings.h"
#include "ScriptingAPI/Application/PlatformServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PingApiTests
{
using namespace KestoEngine;

namespace
{
// The networking module as the tests play it: keeps every record it was given.
std::vector<PingRecord*> s_Started;

void KeepRecord(PingRecord& record)
{
    record.Retain();
    s_Started.push_back(&record);
}

int32_t References(PingRecord& record)
{
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.referenceCount;
}

Ping* NewPing(const char* address)
{
    auto* ping = lintra::New<Ping>(&lintra::ClassStorage<Ping>());
    ping->ctor(address != nullptr ? System::StringMembers::FromUTF8(address) : nullptr);
    return ping;
}

class PingApiTest : public ::testing::Test
{
protected:
    void SetUp() override { SetPingStarter(&KeepRecord); }
    void TearDown() override
    {
        SetPingStarter(nullptr);
        for (PingRecord* record : s_Started)
            record->Release();
        s_Started.clear();
    }
};

TEST_F(PingApiTest, AnswersFollowTheWorkerUntilThePingLetsGo)
{
    Ping* ping = NewPing("10.0.0.7");
    ASSERT_EQ(s_Started.size(), 1u);
    PingRecord& record = *s_Started[0];
    EXPECT_EQ(References(record), 2);
    EXPECT_EQ(System::StringMembers::ToUTF8(ping->get_ip()), "10.0.0.7");
    EXPECT_FALSE(ping->get_isDone());
    EXPECT_EQ(ping->get_time(), -1);

    record.Complete(23);
    EXPECT_TRUE(ping->get_isDone());
    EXPECT_EQ(ping->get_time(), 23);

    ping->DestroyPing();
    EXPECT_EQ(ping->m_Ptr, 0);
    EXPECT_EQ(References(record), 1) << "the worker's reference outlives the script's";
    EXPECT_FALSE(ping->get_isDone());
    EXPECT_EQ(ping->get_time(), -1);
    EXPECT_EQ(System::StringMembers::ToUTF8(ping->get_ip()), "");
    ping->DestroyPing();
}

TEST_F(PingApiTest, ASecondConstructionLetsTheFirstRecordGo)
{
    Ping* ping = NewPing("a");
    ping->ctor(System::StringMembers::FromUTF8("b"));
    ASSERT_EQ(s_Started.size(), 2u);
    EXPECT_EQ(References(*s_Started[0]), 1);
    EXPECT_EQ(System::StringMembers::ToUTF8(ping->get_ip()), "b");
    ping->Finalize();
    EXPECT_EQ(References(*s_Started[1]), 1);
}

TEST(PingApiWithoutNetworking, APingNeverFinishesAndANullAddressIsEmpty)
{
    Ping* ping = NewPing(nullptr);
    EXPECT_FALSE(ping->get_isDone());
    EXPECT_EQ(ping->get_time(), -1);
    EXPECT_EQ(System::StringMembers::ToUTF8(ping->get_ip()), "");
    ping->DestroyPing();
}
} // namespace
} // namespace PingApiTests
