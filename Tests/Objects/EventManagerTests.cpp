#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EventManager.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> g_Calls;

void CallbackA(void* userData, Object*, int32_t code)
{
    g_Calls.push_back(*static_cast<int*>(userData) * 10 + code);
}

// Removes its own entry while the list is being walked.
void SelfRemoving(void* userData, Object* sender, int32_t code)
{
    g_Calls.push_back(*static_cast<int*>(userData) * 10 + code);
    sender->RemoveEventCallback(SelfRemoving, userData);
}

class EventCallbacks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Calls.clear();
        m_Object = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    }
    void TearDown() override { DeleteObject(m_Object); }

    Object* m_Object = nullptr;
    int m_One = 1;
    int m_Two = 2;
};
} // namespace

TEST(EventManagerPool, IsTheFixedBlockPoolOfTheStartup)
{
    BlockPool* pool = GetEventManager();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetBlockSize(), 24);
    EXPECT_EQ(pool->GetSlabSize(), 4096);
    EXPECT_EQ(pool->GetLabel(), kMemPoolAlloc);
}

TEST_F(EventCallbacks, InvokeRunsFromHeadToTailWithTheCode)
{
    m_Object->AddEventCallback(CallbackA, &m_One);
    m_Object->AddEventCallback(CallbackA, &m_Two);
    m_Object->InvokeEventCallbacks(3);
    EXPECT_EQ(g_Calls, (std::vector<int>{23, 13}));
}

TEST_F(EventCallbacks, RemovingAPairAddedTwiceRemovesOnlyTheNewest)
{
    m_Object->AddEventCallback(CallbackA, &m_One);
    m_Object->AddEventCallback(CallbackA, &m_Two);
    m_Object->AddEventCallback(CallbackA, &m_One);
    m_Object->RemoveEventCallback(CallbackA, &m_One);
    m_Object->InvokeEventCallbacks(0);
    EXPECT_EQ(g_Calls, (std::vector<int>{20, 10}));
    EXPECT_TRUE(m_Object->HasEventCallback(CallbackA, &m_One));
    m_Object->RemoveEventCallback(CallbackA, &m_One);
    EXPECT_FALSE(m_Object->HasEventCallback(CallbackA, &m_One));
    m_Object->RemoveEventCallback(CallbackA, &m_One);
    EXPECT_TRUE(m_Object->HasEventCallback(CallbackA, &m_Two));
}

TEST_F(EventCallbacks, ACallbackMayRemoveItselfDuringTheWalk)
{
    m_Object->AddEventCallback(CallbackA, &m_One);
    m_Object->AddEventCallback(SelfRemoving, &m_Two);
    m_Object->InvokeEventCallbacks(1);
    m_Object->InvokeEventCallbacks(1);
    EXPECT_EQ(g_Calls, (std::vector<int>{21, 11, 11}));
}

TEST_F(EventCallbacks, FreedEntriesAreReusedByThePool)
{
    BlockPool* pool = GetEventManager();
    const size_t slabs = pool->GetSlabCount();
    for (int round = 0; round < 1000; ++round)
    {
        m_Object->AddEventCallback(CallbackA, &m_One);
        m_Object->RemoveEventCallback(CallbackA, &m_One);
    }
    EXPECT_LE(pool->GetSlabCount(), slabs + 1);
}
