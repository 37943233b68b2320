#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A WindZone (class 182) that joins the per-frame managers and records every call it gets.
class Recorder : public BareClass<182>
{
public:
    Recorder(MemoryLabel label, ObjectCreationMode mode) : BareClass<182>(label, mode) {}

    void Update() override { Record("Update"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void AddToManager() override
    {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, executionOrder);
        GetLateBehaviourManager().AddBehaviour(m_LateNode, executionOrder);
    }
    void RemoveFromManager() override
    {
        GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
        GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
        GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
    }

    std::string label;
    int32_t executionOrder = 0;
    std::function<void()> onUpdate;

private:
    void Record(const char* what)
    {
        Calls().push_back(label + "." + what);
        if (onUpdate && std::string(what) == "Update")
            onUpdate();
    }

    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedNode{this};
    BehaviourListNode m_LateNode{this};
};

class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject::InitializeClass();
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
        Calls().clear();
        m_GameObject = MakeGameObject(true);
    }

    void TearDown() override
    {
        m_Made.DeleteAll();
        GameObject::CleanupClass();
        Calls().clear();
    }

    template <class T>
    T* Make()
    {
        return m_Made.Make<T>();
    }

    GameObject* MakeGameObject(bool active)
    {
        GameObject* gameObject = Make<GameObject>();
        gameObject->AddComponentEntry(Make<Transform>());
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->GetComponentAtIndex(0)->Awaken(AwakeMode::LoadedOnDemand);
        if (active)
            gameObject->SetActive(true);
        return gameObject;
    }

    Recorder* AddRecorder(const char* label, int32_t order = 0, GameObject* owner = nullptr, bool enabled = true)
    {
        Recorder* recorder = Make<Recorder>();
        recorder->label = label;
        recorder->executionOrder = order;
        recorder->SetEnabled(false);
        (owner != nullptr ? owner : m_GameObject)->AddComponentEntry(recorder);
        recorder->Awaken(AwakeMode::CreatedFromCode);
        recorder->SetEnabled(enabled);
        return recorder;
    }

    static std::vector<std::string> RunUpdate()
    {
        Calls().clear();
        GetBehaviourManager().Update();
        return Calls();
    }

    GameObject* m_GameObject = nullptr;
    MadeObjects m_Made;
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(BehaviourTest, CallsBucketsInAscendingOrderAndEqualOrdersInJoiningOrder)
{
    AddRecorder("five", 5);
    AddRecorder("minus", -1);
    AddRecorder("zeroA", 0);
    AddRecorder("zeroB", 0);
    EXPECT_EQ(RunUpdate(), (Names{"minus.Update", "zeroA.Update", "zeroB.Update", "five.Update"}));
    // Each manager calls its own operation.
    Calls().clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    GetUpdateManager().Update();
    EXPECT_EQ(Calls().size(), 8u);
    EXPECT_EQ(Calls().front(), "minus.FixedUpdate");
    EXPECT_EQ(Calls().back(), "five.LateUpdate");
}

TEST_F(BehaviourTest, EnabledStateFollowsGameObjectActivity)
{
    GameObject* inactive = MakeGameObject(false);
    Recorder* recorder = AddRecorder("r", 0, inactive, false);
    recorder->SetEnabled(true);
    EXPECT_TRUE(recorder->GetEnabled());
    EXPECT_FALSE(recorder->IsAddedToManager());
    EXPECT_TRUE(RunUpdate().empty());

    inactive->SetActive(true);
    EXPECT_TRUE(recorder->IsAddedToManager());
    EXPECT_EQ(RunUpdate(), Names{"r.Update"});

    inactive->SetActive(false);
    EXPECT_FALSE(recorder->IsAddedToManager());
    EXPECT_TRUE(RunUpdate().empty());

    // The current value again changes nothing, added or not.
    recorder->SetEnabled(true);
    EXPECT_FALSE(recorder->IsAddedToManager());
}

TEST_F(BehaviourTest, DisablingTheNextBehaviourDuringThePassSkipsIt)
{
    Recorder* first = AddRecorder("first");
    Recorder* second = AddRecorder("second");
    AddRecorder("third");
    first->onUpdate = [second] { second->SetEnabled(false); };
    EXPECT_EQ(RunUpdate(), (Names{"first.Update", "third.Update"}));
    EXPECT_EQ(RunUpdate(), (Names{"first.Update", "third.Update"}));
}

TEST_F(BehaviourTest, BehaviourEnabledDuringThePassIsFirstCalledInTheNextPass)
{
    Recorder* first = AddRecorder("first");
    Recorder* late = AddRecorder("late", 0, nullptr, false);
    first->onUpdate = [late] { late->SetEnabled(true); };
    EXPECT_EQ(RunUpdate(), Names{"first.Update"});
    EXPECT_EQ(RunUpdate(), (Names{"first.Update", "late.Update"}));
}

TEST_F(BehaviourTest, RejoiningItselfMovesABehaviourBehindItsBucket)
{
    Recorder* self = AddRecorder("self");
    AddRecorder("other");
    bool once = true;
    self->onUpdate = [self, &once] {
        if (!once)
            return;
        once = false;
        self->SetEnabled(false);
        self->SetEnabled(true);
    };
    EXPECT_EQ(RunUpdate(), (Names{"self.Update", "other.Update"}));
    EXPECT_EQ(RunUpdate(), (Names{"other.Update", "self.Update"}));
}

TEST_F(BehaviourTest, RemovingAnAlreadyCalledBehaviourTakesItOutOfTheMainList)
{
    Recorder* first = AddRecorder("first");
    Recorder* second = AddRecorder("second");
    second->onUpdate = [first] { first->SetEnabled(false); };
    EXPECT_EQ(RunUpdate(), (Names{"first.Update", "second.Update"}));
    EXPECT_EQ(RunUpdate(), Names{"second.Update"});
}

TEST_F(BehaviourTest, BucketOfAnOrderStaysAfterItsLastBehaviourLeaves)
{
    Recorder* lone = AddRecorder("lone", 42);
    const int32_t buckets = GetBehaviourManager().GetBucketCount();
    lone->SetEnabled(false);
    EXPECT_EQ(GetBehaviourManager().GetBucketCount(), buckets);
    EXPECT_TRUE(RunUpdate().empty());
}

TEST_F(BehaviourTest, DeactivateLeavesTheManagersAndDestroyingAManagerUnlinksItsNodes)
{
    Recorder* recorder = AddRecorder("r");
    recorder->Deactivate(0);
    EXPECT_FALSE(recorder->IsAddedToManager());
    EXPECT_TRUE(RunUpdate().empty());

    recorder->UpdateManagerState(true);
    EXPECT_TRUE(recorder->IsAddedToManager());
    DestroyBehaviourManagers();
    CreateBehaviourManagers();
    // Leaving after the managers were rebuilt must not touch the freed heads.
    recorder->SetEnabled(false);
    EXPECT_TRUE(RunUpdate().empty());
}

TEST_F(BehaviourTest, LeavingAfterEarlierMembersLeftTakesOutOnlyItself)
{
    // Leaving leaves a hole that the next pass closes; whoever leaves after that must still
    // find its own entry, whether it left during a pass or between passes.
    Recorder* a = AddRecorder("a");
    Recorder* b = AddRecorder("b");
    Recorder* c = AddRecorder("c");
    Recorder* d = AddRecorder("d");
    RunUpdate();
    b->SetEnabled(false);
    EXPECT_EQ(RunUpdate(), (Names{"a.Update", "c.Update", "d.Update"}));
    a->onUpdate = [d] { d->SetEnabled(false); };
    EXPECT_EQ(RunUpdate(), (Names{"a.Update", "c.Update"}));
    a->onUpdate = nullptr;
    b->SetEnabled(true);
    c->SetEnabled(false);
    EXPECT_EQ(RunUpdate(), (Names{"a.Update", "b.Update"}));
    d->SetEnabled(true);
    a->SetEnabled(false);
    EXPECT_EQ(RunUpdate(), (Names{"b.Update", "d.Update"}));
}

TEST_F(BehaviourTest, DestroyingALaterBehaviourDuringThePassSkipsIt)
{
    Recorder* first = AddRecorder("first");
    Recorder* doomed = AddRecorder("doomed");
    AddRecorder("last");
    first->onUpdate = [this, doomed] {
        // The behaviour's own storage goes, with the node it joined by.
        m_Made.Forget(doomed);
        DestroyObjectChecked(doomed, false);
    };
    EXPECT_EQ(RunUpdate(), (Names{"first.Update", "last.Update"}));
    first->onUpdate = nullptr;
    EXPECT_EQ(RunUpdate(), (Names{"first.Update", "last.Update"}));
}
