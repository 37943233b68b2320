#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
using GameObjectTest = SceneTest;

std::vector<int32_t> ActiveListIDs(int list)
{
    std::vector<int32_t> ids;
    GameObjectListNode& head = GetActiveGameObjectLists()->heads[list];
    for (GameObjectListNode* node = head.next; node != &head; node = node->next)
        ids.push_back(node->owner->GetInstanceID());
    return ids;
}
} // namespace

TEST_F(GameObjectTest, SearchesTestStoredClassIDsAndFindEitherTransformKind)
{
    GameObject* gameObject = MakeObject("Searched");
    Component* transform = gameObject->GetComponentAtIndex(0);
    Component* probe = gameObject->GetComponentAtIndex(1);
    EXPECT_EQ(gameObject->FindComponentExact(kProbeClassID), probe);
    EXPECT_EQ(gameObject->FindComponentExact(Component::kClassID), nullptr);
    EXPECT_EQ(gameObject->FindComponentDerivedFrom(Component::kClassID), transform);
    EXPECT_EQ(gameObject->CountComponentsDerivedFrom(Component::kClassID), 2);
    EXPECT_EQ(gameObject->GetTransform(), transform);
    EXPECT_EQ(gameObject->GetComponentIndex(probe), 1);

    GameObject* ui = Make<GameObject>();
    ui->AddComponentEntry(Make<Probe>());
    RectTransform* rect = Make<RectTransform>();
    ui->AddComponentEntry(rect);
    EXPECT_EQ(ui->GetTransform(), rect);
    EXPECT_EQ(ui->FindComponentDerivedFrom(Transform::kClassID), rect);
    EXPECT_EQ(ui->FindComponentExact(Transform::kClassID), nullptr);
}

TEST_F(GameObjectTest, ActivationAwakensTheSubtreeChildrenFirstAndDeactivationRunsChildrenFirst)
{
    GameObject* root = MakeObject("Root", nullptr, false);
    GameObject* child = MakeObject("Child", root, true);
    GameObject* grandchild = MakeObject("Grandchild", child, true);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    SceneEvents().clear();

    root->SetActive(true);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {ProbeOf(grandchild)->GetInstanceID(), 8}, {ProbeOf(child)->GetInstanceID(), 8}, {ProbeOf(root)->GetInstanceID(), 8}};
    std::vector<std::pair<int32_t, int32_t>> probeAwakenings;
    for (const auto& awakening : EventsNamed("Awaken"))
    {
        if (awakening.first == ProbeOf(root)->GetInstanceID() || awakening.first == ProbeOf(child)->GetInstanceID() ||
            awakening.first == ProbeOf(grandchild)->GetInstanceID())
            probeAwakenings.push_back(awakening);
    }
    EXPECT_EQ(probeAwakenings, expected);
    EXPECT_TRUE(grandchild->IsActiveInHierarchy());
    EXPECT_EQ(ActiveListIDs(ActiveGameObjectLists::kUntaggedList).size(), 3u);

    SceneEvents().clear();
    root->SetActive(false);
    const std::vector<std::pair<int32_t, int32_t>> deactivated = {
        {ProbeOf(grandchild)->GetInstanceID(), 0}, {ProbeOf(child)->GetInstanceID(), 0}, {ProbeOf(root)->GetInstanceID(), 0}};
    EXPECT_EQ(EventsNamed("Deactivate"), deactivated);
    EXPECT_TRUE(ActiveListIDs(ActiveGameObjectLists::kUntaggedList).empty());
    EXPECT_TRUE(child->IsActive());
}

TEST_F(GameObjectTest, ChildInactiveByItsOwnFlagStaysUntouchedUntilActivated)
{
    GameObject* root = MakeObject("Root", nullptr, false);
    GameObject* child = MakeObject("Child", root, false);
    SceneEvents().clear();
    root->SetActive(true);
    for (const SceneEvent& event : SceneEvents())
    {
        if (event.what == "Awaken" || event.what == "Deactivate")
        {
            EXPECT_NE(event.instanceID, ProbeOf(child)->GetInstanceID()) << event.what;
        }
    }
    EXPECT_FALSE(child->IsActiveInHierarchy());

    child->SetActive(true);
    EXPECT_EQ(EventsNamed("Awaken").back(), std::make_pair(ProbeOf(child)->GetInstanceID(), 8));
    EXPECT_TRUE(child->IsActiveInHierarchy());
}

TEST_F(GameObjectTest, ComponentsCannotReenterTheActivationPassOrChangeTheHierarchyDuringIt)
{
    GameObject* root = MakeObject("Root");
    GameObject* child = MakeObject("Child", root);
    ProbeOf(root)->onDeactivate = [](Probe* probe) { probe->GetGameObject()->SetActive(true); };
    bool moved = true;
    ProbeOf(child)->onDeactivate = [&moved](Probe* probe) { moved = probe->GetGameObject()->GetTransform()->SetParent(nullptr); };

    ConsoleCapture console;
    root->SetActive(false);
    EXPECT_TRUE(console.Contains("GameObject is already being activated or deactivated."));
    EXPECT_TRUE(console.Contains("Cannot change GameObject hierarchy while activating or deactivating the parent."));
    EXPECT_FALSE(moved);
    EXPECT_EQ(root->GetTransform()->ChildAt(0), child->GetTransform());
    EXPECT_FALSE(root->IsActiveInHierarchy());
    EXPECT_FALSE(child->IsActiveInHierarchy());
}

TEST_F(GameObjectTest, TaggedAndUntaggedObjectsLiveInTheirOwnActiveList)
{
    GameObject* untagged = MakeObject("Untagged");
    GameObject* tagged = MakeObject("Tagged", nullptr, false);
    tagged->SetTag(5);
    tagged->SetActive(true);
    EXPECT_EQ(ActiveListIDs(ActiveGameObjectLists::kTaggedList), std::vector<int32_t>{tagged->GetInstanceID()});
    EXPECT_EQ(ActiveListIDs(ActiveGameObjectLists::kUntaggedList), std::vector<int32_t>{untagged->GetInstanceID()});

    // A new tag moves the object at its next awakening.
    untagged->SetTag(7);
    EXPECT_EQ(ActiveListIDs(ActiveGameObjectLists::kUntaggedList).size(), 1u);
    untagged->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(ActiveListIDs(ActiveGameObjectLists::kTaggedList),
              (std::vector<int32_t>{untagged->GetInstanceID(), tagged->GetInstanceID()}));
    EXPECT_TRUE(ActiveListIDs(ActiveGameObjectLists::kUntaggedList).empty());
}

TEST_F(GameObjectTest, PersistentGameObjectsAreNeverActive)
{
    GameObject* prefab = MakeObject("Prefab", nullptr, false);
    prefab->SetPersistent(true);
    prefab->SetActive(true);
    EXPECT_TRUE(prefab->IsActive());
    EXPECT_FALSE(prefab->IsActiveInHierarchy());
    EXPECT_FALSE(prefab->IsInActiveList());
}

TEST_F(GameObjectTest, LayerOutsideTheRangeIsRefusedAndAValidOneIsAnnounced)
{
    GameObject* gameObject = MakeObject("Layered");
    {
        ConsoleCapture console;
        gameObject->SetLayer(32);
        EXPECT_TRUE(console.Contains(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    }
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_TRUE(EventsNamed("OnLayersChanged").empty());
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(EventsNamed("OnLayersChanged").size(), 1u);
}

TEST_F(GameObjectTest, RectTransformReplacesAPlainTransformKeepingValuesAndLinks)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* gameObject = MakeObject("Ui", parent);
    GameObject* child = MakeObject("Child", gameObject);
    Transform* plain = gameObject->GetTransform();
    plain->SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0.6f, 0.8f), Vector3f(2, 2, 2));
    Forget(plain);

    RectTransform* rect = Make<RectTransform>();
    gameObject->AddComponentEntry(rect);
    gameObject->EnsureUniqueTransform(false, false);

    ASSERT_EQ(gameObject->GetComponentClassIDAtIndex(0), Transform::kRectTransformClassID);
    EXPECT_EQ(gameObject->GetComponentAtIndex(0), rect);
    EXPECT_EQ(gameObject->CountComponentsDerivedFrom(Transform::kClassID), 1);
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_TRUE(CompareApproximately(rect->GetLocalRotation(), Quaternionf(0, 0, 0.6f, 0.8f)));
    EXPECT_EQ(rect->GetParent(), parent->GetTransform());
    EXPECT_EQ(parent->GetTransform()->ChildAt(0), rect);
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 1u);
    ASSERT_EQ(rect->GetChildCount(), 1u);
    EXPECT_EQ(rect->ChildAt(0), child->GetTransform());
    EXPECT_EQ(child->GetTransform()->GetParent(), rect);
}

TEST_F(GameObjectTest, MissingTransformIsAddedAtTheFront)
{
    GameObject* gameObject = Make<GameObject>();
    gameObject->AddComponentEntry(Make<Probe>());
    ConsoleCapture console;
    gameObject->EnsureUniqueTransform();
    EXPECT_TRUE(console.Contains("Transform component could not be found on game object. Adding one!"));
    ASSERT_EQ(gameObject->GetComponentCount(), 2u);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), Transform::kClassID);
    m_Made.Adopt(gameObject->GetComponentAtIndex(0));
}

TEST_F(GameObjectTest, ConsistencyCheckDropsForeignAndMissingComponentsAndFixesDetachedOnes)
{
    GameObject* owner = MakeObject("Owner");
    GameObject* gameObject = MakeObject("Loaded");
    Probe* foreign = ProbeOf(owner);
    Probe* detached = Make<Probe>();
    // Entries as a damaged file would leave them.
    gameObject->AddComponentEntry(foreign);
    foreign->SetGameObjectInternal(owner);
    gameObject->AddComponentEntry(detached);
    detached->SetGameObjectInternal(nullptr);
    Probe* vanished = Make<Probe>();
    gameObject->AddComponentEntry(vanished);
    // Read back, the list holds instance IDs; one of them names nothing any more.
    const std::vector<uint8_t> bytes = WriteObjectBytes(*gameObject);
    DeleteObject(vanished);
    Forget(vanished);
    ReadObjectBytes(*gameObject, bytes);
    detached->SetGameObjectInternal(nullptr);

    ConsoleCapture console;
    gameObject->CheckConsistency();
    EXPECT_TRUE(console.Contains("Component MeshFilter could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(console.Contains("Failed to load component (MeshFilter)! Removing it!"));
    EXPECT_TRUE(console.Contains("Component (MeshFilter) has a broken GameObject reference. Fixing!"));
    EXPECT_EQ(gameObject->GetComponentCount(), 3u);
    EXPECT_EQ(gameObject->GetComponentIndex(foreign), -1);
    EXPECT_EQ(foreign->GetHideFlags(), 13);
    EXPECT_EQ(foreign->GetGameObject(), owner);
    EXPECT_EQ(detached->GetGameObject(), gameObject);
}

TEST_F(GameObjectTest, WrittenAndReadBackKeepsComponentsLayerTagNameAndActiveFlag)
{
    GameObject* original = MakeObject("Camera");
    original->SetLayer(9);
    original->SetTag(3);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*original);

    GameObject* copy = Make<GameObject>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->GetName(), "Camera");
    EXPECT_EQ(copy->GetLayer(), 9u);
    EXPECT_EQ(copy->GetTag(), 3);
    EXPECT_TRUE(copy->IsActive());
    ASSERT_EQ(copy->GetComponentCount(), 2u);
    EXPECT_EQ(copy->GetComponentClassIDAtIndex(1), kProbeClassID);
    // The list resolves on first search.
    EXPECT_EQ(copy->GetTransform(), original->GetTransform());
    EXPECT_EQ(copy->FindComponentExact(kProbeClassID), ProbeOf(original));

    // A clone takes no component list.
    GameObject* clone = Make<GameObject>();
    ReadObjectBytes(*clone, WriteObjectBytes(*original, kTransferCloning), kTransferCloning);
    EXPECT_EQ(clone->GetComponentCount(), 0u);
    EXPECT_EQ(clone->GetName(), "Camera");
}

TEST_F(GameObjectTest, TypeTreeNamesTheFieldsWithTheirFlags)
{
    GameObject* gameObject = MakeObject("Typed");
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, gameObject, sizeof(GameObject));
    gameObject->VirtualTransferTypeTree(builder);
    ASSERT_EQ(tree.m_Children.size(), 5u);
    struct Expected
    {
        const char* name;
        const char* type;
        int32_t byteSize;
        uint32_t metaFlags;
    };
    const Expected fields[] = {{"m_Component", "vector", -1, 0x10041},
                               {"m_Layer", "unsigned int", 4, 0},
                               {"m_Name", "string", -1, 0x8000},
                               {"m_Tag", "UInt16", 2, 0},
                               {"m_IsActive", "bool", 1, 0}};
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& field = NthChild(tree, i);
        EXPECT_EQ(field.m_Name, fields[i].name);
        EXPECT_EQ(field.m_Type, fields[i].type);
        EXPECT_EQ(field.m_ByteSize, fields[i].byteSize) << fields[i].name;
        EXPECT_EQ(field.m_MetaFlags & ~kMetaAlignAfter, fields[i].metaFlags) << fields[i].name;
    }
    EXPECT_EQ(tree.m_Version, 4);
    const TypeTree& pair = NthChild(NthChild(NthChild(tree, 0), 0), 1);
    EXPECT_EQ(pair.m_Type, "pair");
EXPECT_EQ(NthChild(pair, 0).m_Name, "first");
EXPECT_EQ(NthChild(pair, 0).m_Type, "int");
EXPECT_EQ(NthChild(pair, 1).m_Name, "second");
EXPECT_EQ(NthChild(pair, 1).m_Type, "PPtr<Component>");
EXPECT_NE(NthChild(tree, 2).m_MetaFlags & kMetaAlignAfter, 0u);
}
