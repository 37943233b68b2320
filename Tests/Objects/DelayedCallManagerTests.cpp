#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Log
{
    std::vector<std::string> calls;
    std::vector<std::string> cleanups;
};

Log g_Log;

// User data is a C string naming the call.
void Record(Object*, void* userData)
{
    g_Log.calls.push_back(static_cast<const char*>(userData));
}

void Other(Object*, void* userData)
{
    g_Log.calls.push_back(std::string("other:") + static_cast<const char*>(userData));
}

void Cleanup(void* userData)
{
    g_Log.cleanups.push_back(static_cast<const char*>(userData));
}

double VirtualNow(void* userData)
{
    return *static_cast<double*>(userData);
}

class DelayedCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Log = {};
        m_Time = static_cast<TimeManager*>(ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject,
                                                                        ObjectCreationMode::Default));
        m_Time->SetRealtimeClock(RealtimeClock{&VirtualNow, &m_Realtime});
        m_Time->ResetTime();
        m_Time->SetTime(10.0);
        SetGlobalManager(kTimeManagerSlot, m_Time);
        m_Manager = static_cast<DelayedCallManager*>(ClassRegistry::CreateObject(
            DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, m_Manager);
        m_Target = ClassRegistry::CreateObject(1, 0, kMemBaseObject, ObjectCreationMode::Default);
    }

    void TearDown() override
    {
        if (m_Target != nullptr)
            DeleteObject(m_Target);
        if (m_Manager != nullptr)
            DeleteObject(m_Manager);
        DeleteObject(m_Time);
    }

public:
    // A new frame whose game time is pinned.
    void NextFrame(double time)
    {
        m_Realtime += 0.02;
        m_Time->Update();
        m_Time->SetTime(time);
    }

    void Call(const char* name, float delay, int32_t mode, float rate = 0.0f, DelayedCallFunction function = &Record)
    {
        m_Manager->CallDelayed(function, m_Target, delay, const_cast<char*>(name), rate, &Cleanup, mode);
    }

    double m_Realtime = 0.0;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Manager = nullptr;
    Object* m_Target = nullptr;
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(DelayedCallTest, RunsOnceDueThenCleansUp)
{
    Call("later", 1.5f, kRunDynamicFrameRate);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(g_Log.calls.empty());
    m_Time->SetTime(11.0);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(g_Log.calls.empty());
    m_Time->SetTime(11.5);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(g_Log.calls, Names{"later"});
    EXPECT_EQ(g_Log.cleanups, Names{"later"});
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, EqualDueTimesRunInSchedulingOrderAndZeroDelayIsDueAtOnce)
{
    for (const char* name : {"a", "b", "c", "d"})
        Call(name, 0.0f, kRunDynamicFrameRate);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(g_Log.calls, (Names{"a", "b", "c", "d"}));
}

TEST_F(DelayedCallTest, RunsOnlyAtPointsInItsMode)
{
    struct Case
    {
        int32_t mode;
        int32_t mask;
        bool runs;
    };
    for (const Case& c : {Case{kRunFixedFrameRate, kRunDynamicFrameRate, false}, Case{kRunFixedFrameRate, kRunFixedFrameRate, true},
                          Case{7, kRunStartupFrame, true}, Case{kEndOfFrame, kRunDynamicFrameRate, false},
                          Case{kEndOfFrame, kEndOfFrame, true}, Case{3, kAfterLoadingCompleted, false}})
    {
        g_Log = {};
        m_Manager->RemoveAllCalls();
        Call("x", -1.0f, c.mode);
        m_Manager->Update(c.mask);
        EXPECT_EQ(g_Log.calls.size(), c.runs ? 1u : 0u) << "mode " << c.mode << " mask " << c.mask;
    }
}

TEST_F(DelayedCallTest, CallScheduledDuringAnUpdateWaitsForTheNextOne)
{
    static DelayedCallTest* self = nullptr;
    self = this;
    auto schedule = [](Object*, void*) {
        self->Call("inner", 0.0f, kRunDynamicFrameRate);
        self->Call("nextFrame", 0.0f, kRunDynamicFrameRate | kWaitForNextFrame);
    };
    m_Manager->CallDelayed(schedule, m_Target, 0.0f, nullptr, 0.0f, nullptr, kRunDynamicFrameRate);
    m_Manager->Update(kRunDynamicFrameRate); // after Update
    EXPECT_TRUE(g_Log.calls.empty());
    m_Manager->Update(kRunDynamicFrameRate); // after LateUpdate of the same frame
    EXPECT_EQ(g_Log.calls, Names{"inner"});
    NextFrame(10.0);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(g_Log.calls, (Names{"inner", "nextFrame"}));
}

TEST_F(DelayedCallTest, RepeatingCallRunsAtItsRateUntilCancelled)
{
    Call("tick", 0.5f, kRunDynamicFrameRate, 0.5f);
    for (double time : {10.25, 10.5, 10.75, 11.0, 11.5})
    {
        m_Time->SetTime(time);
        m_Manager->Update(kRunDynamicFrameRate);
    }
    EXPECT_EQ(g_Log.calls, (Names{"tick", "tick", "tick"}));
    EXPECT_TRUE(g_Log.cleanups.empty());
    m_Manager->CancelCallDelayed(m_Target->GetInstanceID(), &Record, nullptr, nullptr);
    EXPECT_EQ(g_Log.cleanups, Names{"tick"});
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, CallOfADestroyedObjectIsDroppedWithItsCleanup)
{
    Call("gone", 0.0f, kRunDynamicFrameRate);
    DeleteObject(m_Target);
    m_Target = nullptr;
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_TRUE(g_Log.calls.empty());
    EXPECT_EQ(g_Log.cleanups, Names{"gone"});
}

TEST_F(DelayedCallTest, CancellingMatchesObjectFunctionAndUserData)
{
    Call("keep", 1.0f, 2);
    Call("drop", 1.0f, 2);
    Call("drop", 2.0f, 2);
    Call("either", 1.0f, 2, 0.0f, &Other);
    Object* stranger = ClassRegistry::CreateObject(1, 0, kMemBaseObject, ObjectCreationMode::Default);
    m_Manager->CallDelayed(&Record, stranger, 1.0f, const_cast<char*>("stranger"), 0.0f, &Cleanup, 2);

    auto sameName = [](void* userData, void* matchData) {
        return std::string(static_cast<const char*>(userData)) == static_cast<const char*>(matchData);
    };
    m_Manager->CancelCallDelayed(m_Target->GetInstanceID(), &Record, sameName, const_cast<char*>("drop"));
    EXPECT_EQ(g_Log.cleanups, (Names{"drop", "drop"}));
    m_Manager->CancelCallsOfEither(m_Target->GetInstanceID(), &Record, &Other);
    EXPECT_EQ(g_Log.cleanups, (Names{"drop", "drop", "keep", "either"}));
    EXPECT_EQ(m_Manager->GetCallCount(), 1u);
    DeleteObject(stranger);
}

TEST_F(DelayedCallTest, CallCancellingTheNextDueCallPreventsIt)
{
    static DelayedCallTest* self = nullptr;
    self = this;
    auto cancel = [](Object* object, void*) {
        self->m_Manager->CancelCallDelayed(object->GetInstanceID(), &Record, nullptr, nullptr);
    };
    m_Manager->CallDelayed(cancel, m_Target, 0.0f, nullptr, 0.0f, nullptr, 2);
    Call("victim", 0.0f, 2);
    Call("victim2", 0.0f, 2);
    m_Manager->Update(2);
    EXPECT_TRUE(g_Log.calls.empty());
    EXPECT_EQ(g_Log.cleanups, (Names{"victim", "victim2"}));
}

TEST_F(DelayedCallTest, DestroyingTheManagerRunsEveryPendingCleanupOnce)
{
    Call("a", 5.0f, 2);
    Call("b", 5.0f, 2, 1.0f);
    m_Manager->CallDelayed(&Record, m_Target, 5.0f, nullptr, 0.0f, &Cleanup, 2);
    DeleteObject(m_Manager);
    m_Manager = nullptr;
    EXPECT_EQ(g_Log.cleanups, (Names{"a", "b"}));
    EXPECT_EQ(GetGlobalManagerIfExists(kDelayedCallManagerSlot), nullptr);
}
