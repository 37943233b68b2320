#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/MessageHandlerTable.h"
#include "Runtime/Objects/TagRegistry.h"
#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<int32_t> IDsOf(const DynamicArray<Component*>& components)
{
    std::vector<int32_t> ids;
    for (Component* component : components)
        ids.push_back(component->GetInstanceID());
    return ids;
}

class GameObjectQueryTest : public SceneTest
{
protected:
    // An enabled or disabled camera on a new game object with the tag.
    Camera* AddCamera(GameObject* gameObject, bool enabled)
    {
        Camera* camera = Make<Camera>();
        gameObject->AddComponentEntry(camera);
        camera->SetEnabled(enabled);
        return camera;
    }
    GameObject* MakeTagged(const char* name, uint16_t tag)
    {
        GameObject* gameObject = MakeObject(name, nullptr, false, false);
        gameObject->SetTag(tag);
        gameObject->SetActive(true);
        return gameObject;
    }
};
} // namespace

TEST_F(GameObjectQueryTest, FindComponentInParentsTakesTheNearestExactMatch)
{
    GameObject* root = MakeObject("Root");
    GameObject* middle = MakeObject("Middle", root, true, false);
    GameObject* leaf = MakeObject("Leaf", middle);

    EXPECT_EQ(FindComponentInParents(*leaf, kProbeClassID), ProbeOf(leaf));
    EXPECT_EQ(FindComponentInParents(*middle, kProbeClassID), ProbeOf(root));
    // Probe derives from Component, but only the exact class counts.
    EXPECT_EQ(FindComponentInParents(*leaf, Component::kClassID), nullptr);
    GameObject* bare = Make<GameObject>();
    EXPECT_EQ(FindComponentInParents(*bare, Transform::kClassID), nullptr);
}

TEST_F(GameObjectQueryTest, ComponentsInChildrenSkipInactiveSubtreesUnlessAsked)
{
    GameObject* root = MakeObject("Root");
    GameObject* first = MakeObject("First", root);
    GameObject* inactive = MakeObject("Inactive", root, false);
    GameObject* underInactive = MakeObject("UnderInactive", inactive);
    GameObject* last = MakeObject("Last", root);

    DynamicArray<Component*> active;
    GetComponentsInChildren(*root, false, kProbeClassID, active);
    EXPECT_EQ(IDsOf(active), (std::vector<int32_t>{ProbeOf(root)->GetInstanceID(), ProbeOf(first)->GetInstanceID(),
                                                    ProbeOf(last)->GetInstanceID()}));

    DynamicArray<Component*> all;
    GetComponentsInChildren(*root, true, kProbeClassID, all);
    EXPECT_EQ(IDsOf(all), (std::vector<int32_t>{ProbeOf(root)->GetInstanceID(), ProbeOf(first)->GetInstanceID(),
                                                 ProbeOf(inactive)->GetInstanceID(),
                                                 ProbeOf(underInactive)->GetInstanceID(),
                                                 ProbeOf(last)->GetInstanceID()}));

    // Derived classes count: each game object gives its transform, then its probe.
    DynamicArray<Component*> components;
    GetComponentsInChildren(*first, false, Component::kClassID, components);
    EXPECT_EQ(IDsOf(components), (std::vector<int32_t>{first->GetTransform()->GetInstanceID(),
                                                        ProbeOf(first)->GetInstanceID()}));
}

TEST_F(GameObjectQueryTest, ExactClassCollectionListsPlainTransformsOnlyRegardlessOfActivity)
{
    GameObject* root = MakeObject("Root");
    GameObject* inactive = MakeObject("Inactive", root, false);
    GameObject* rectObject = Make<GameObject>();
    RectTransform* rect = Make<RectTransform>();
    rectObject->AddComponentEntry(rect);
    rect->SetParent(root->GetTransform(), kDisableTransformMessages);

    DynamicArray<Component*> transforms;
    CollectComponentsOfExactClass(*root, Transform::kClassID, transforms);
    EXPECT_EQ(IDsOf(transforms), (std::vector<int32_t>{root->GetTransform()->GetInstanceID(),
                                                        inactive->GetTransform()->GetInstanceID()}));
}

TEST_F(GameObjectQueryTest, TagSearchFollowsTheActiveListAndNeverFindsUntagged)
{
    MakeObject("Untagged");
    GameObject* older = MakeTagged("Older", 6);
    MakeTagged("Other", 7);
    GameObject* newer = MakeTagged("Newer", 6);
    GameObject* inactive = MakeTagged("Inactive", 6);
    inactive->SetActive(false);

    std::vector<GameObject*> found;
    FindGameObjectsWithTag(6, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{newer, older}));
    std::vector<GameObject*> untagged;
    FindGameObjectsWithTag(0, untagged);
    EXPECT_TRUE(untagged.empty());
}

TEST_F(GameObjectQueryTest, MainCameraIsTheFirstEnabledCameraOfAMainCameraObject)
{
    EXPECT_EQ(FindMainCamera(), nullptr);
    GameObject* withEnabled = MakeTagged("Enabled", 5);
    GameObject* withDisabled = MakeTagged("Disabled", 5);
    Camera* enabled = AddCamera(withEnabled, true);
    AddCamera(withDisabled, false);
    // The disabled one comes first in the active list.
    std::vector<GameObject*> order;
    FindGameObjectsWithTag(5, order);
    ASSERT_EQ(order.front(), withDisabled);
    EXPECT_EQ(FindMainCamera(), enabled);
    enabled->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
}

TEST_F(GameObjectQueryTest, UnknownTagNameRaisesTheTagError)
{
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(TagFromName("MainCamera"), 5);
    ConsoleCapture console;
    EXPECT_EQ(TagFromName("Enemy"), -1);
    EXPECT_TRUE(console.Contains("Tag: Enemy is not defined!"));
    // Without a script runtime a managed string converts to nothing, which no tag is named.
    EXPECT_EQ(TagFromScriptingString(nullptr), -1);
}

namespace
{
GameObject* g_ToDeactivate = nullptr;
std::vector<int32_t> g_Received;

void DeactivateOther(Object* receiver, int32_t, const MessagePayload& payload)
{
    g_Received.push_back(receiver->GetInstanceID());
    EXPECT_EQ(payload.value.intValue, 3);
    if (g_ToDeactivate != nullptr)
    {
        g_ToDeactivate->SetActive(false);
        g_ToDeactivate = nullptr;
    }
}
} // namespace

TEST_F(GameObjectQueryTest, BroadcastVisitsActiveObjectsByAscendingIDAndSkipsOnesDeactivatedOnTheWay)
{
    CreateMessageTables();
    RegisterMessageHandler(kProbeClassID, kOnLevelWasLoaded, &DeactivateOther, kMessageParameterInt);
    BuildMessageTables();

    // Created IDs count downward, so the last made has the lowest ID and is called first.
    GameObject* skipped = MakeObject("Skipped");
    GameObject* inactive = MakeObject("Inactive", nullptr, false);
    GameObject* second = MakeObject("Second");
    GameObject* first = MakeObject("First");
    ASSERT_LT(first->GetInstanceID(), second->GetInstanceID());
    ASSERT_LT(second->GetInstanceID(), skipped->GetInstanceID());
    (void)inactive;
    g_Received.clear();
    g_ToDeactivate = skipped;

    MessagePayload payload;
    payload.kind = kMessageParameterInt;
    payload.value.intValue = 3;
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, payload);
    EXPECT_EQ(g_Received, (std::vector<int32_t>{ProbeOf(first)->GetInstanceID(), ProbeOf(second)->GetInstanceID()}));
}

TEST_F(GameObjectQueryTest, DescriptionsNameTheObjectAndItsEngineType)
{
    GameObject* player = MakeObject("Player");
    EXPECT_EQ(GetObjectDescription(nullptr), "null");
    EXPECT_EQ(GetObjectDescription(player), "Player (KestoEngine.GameObject)");
    EXPECT_EQ(GetObjectDescription(player->GetTransform()), "Player (KestoEngine.Transform)");
    // A script component whose script the runtime cannot name counts as missing.
    MonoBehaviour* script = Make<MonoBehaviour>();
    player->AddComponentEntry(script);
    EXPECT_EQ(GetObjectDescription(script), "Player ()");
}
