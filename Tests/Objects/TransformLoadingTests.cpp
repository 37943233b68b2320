#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <limits>

namespace
{
using TransformLoadingTest = SceneTest;

// An instance ID nothing is registered under.
constexpr int32_t kMissingInstanceID = 987654;
} // namespace

TEST_F(TransformLoadingTest, BinaryLayoutHasNoAlignmentAndReadsBackUnresolved)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* gameObject = MakeObject("Written", parent);
    GameObject* child = MakeObject("Child", gameObject);
    Transform* transform = gameObject->GetTransform();
    transform->SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(4, 5, 6));

    const std::vector<uint8_t> bytes = WriteObjectBytes(*transform);
    // Game object reference, ten floats, child count, one child reference, the parent reference.
    ASSERT_EQ(bytes.size(), 8u + 40u + 4u + 8u + 8u);
    float floats[10];
    std::memcpy(floats, bytes.data() + 8, sizeof(floats));
    const float expected[10] = {0, 0.6f, 0, 0.8f, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(floats[i], expected[i]) << i;

    Transform* copy = Make<Transform>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copy->GetScaleKind(), kNonUniformScaleTransform);
    ASSERT_EQ(copy->GetChildCount(), 1u);
    EXPECT_FALSE(copy->GetChildEntries()[0].IsResolved());
    EXPECT_EQ(copy->GetParentInstanceID(), parent->GetTransform()->GetInstanceID());
    EXPECT_EQ(copy->GetChildEntries()[0].GetInstanceID(), child->GetTransform()->GetInstanceID());
    EXPECT_EQ(copy->GetParent(), parent->GetTransform());
    // The child names the original as its parent, not the copy: the copy's entry does not count.
    EXPECT_EQ(copy->ChildAt(0), nullptr);

    // A clone takes the local values only.
    const std::vector<uint8_t> cloneBytes = WriteObjectBytes(*transform, kTransferCloning);
    EXPECT_EQ(cloneBytes.size(), 40u);
    Transform* clone = Make<Transform>();
    ReadObjectBytes(*clone, cloneBytes, kTransferCloning);
    EXPECT_EQ(clone->GetLocalScale(), Vector3f(4, 5, 6));
    EXPECT_EQ(clone->GetChildCount(), 0u);
    EXPECT_EQ(clone->GetParent(), nullptr);
}

TEST_F(TransformLoadingTest, TypeTreeNamesTheFieldsWithTheirFlags)
{
    Transform* transform = Make<Transform>();
    for (const uint32_t flags : {0u, uint32_t(kTransferCloning)})
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree, flags, transform, sizeof(Transform));
        transform->VirtualTransferTypeTree(builder);
        EXPECT_EQ(tree.m_Type, "Transform");
        struct Expected
        {
            const char* name;
            const char* type;
            int32_t byteSize;
            uint32_t metaFlags;
        };
        const Expected all[] = {{"m_GameObject", "PPtr<GameObject>", 8, 0x10041},
                                {"m_LocalRotation", "Quaternionf", 16, 0x200800},
                                {"m_LocalPosition", "Vector3f", 12, 0x200800},
                                {"m_LocalScale", "Vector3f", 12, 0x200800},
                                {"m_Children", "vector", -1, 0x10041},
                                {"m_Father", "PPtr<Transform>", 8, 0x10001}};
        const std::vector<Expected> expected =
            flags == 0 ? std::vector<Expected>(std::begin(all), std::end(all)) : std::vector<Expected>(all + 1, all + 4);
        ASSERT_EQ(tree.m_Children.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const TypeTree& field = NthChild(tree, i);
            EXPECT_EQ(field.m_Name, expected[i].name);
            EXPECT_EQ(field.m_Type, expected[i].type);
            EXPECT_EQ(field.m_ByteSize, expected[i].byteSize) << expected[i].name;
            EXPECT_EQ(field.m_MetaFlags, expected[i].metaFlags) << expected[i].name;
        }
        const TypeTree& rotation = NthChild(tree, flags == 0 ? 1 : 0);
        ASSERT_EQ(rotation.m_Children.size(), 4u);
        for (const TypeTree& component : rotation.m_Children)
        {
            EXPECT_EQ(component.m_Type, "float");
            EXPECT_EQ(component.m_ByteSize, 4);
        }
        if (flags == 0)
        {
            const TypeTree* element = TypeTree::FindNodeByPath(tree, "m_Children.Array.data");
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->m_Type, "PPtr<Transform>");
        }
    }
}

TEST_F(TransformLoadingTest, ConsistencyCheckRepairsValuesAndLinks)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* gameObject = MakeObject("Loaded", parent);
    GameObject* good = MakeObject("Good", gameObject);
    GameObject* stranger = MakeObject("Stranger", parent);
    Transform* transform = gameObject->GetTransform();
    // Links as a damaged file would leave them: parent lacks the entry, a missing child, a child
    // of someone else and a child listed twice.
    parent->GetTransform()->RemoveChildEntry(transform);
    transform->AppendChildEntry(stranger->GetTransform());
    transform->AppendChildEntry(good->GetTransform());
    Transform::TransformList& entries = const_cast<Transform::TransformList&>(transform->GetChildEntries());
    TaggedPPtr<Transform> missing;
    missing.SetInstanceID(kMissingInstanceID);
    entries.push_back(missing);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<uint8_t> bytes = WriteObjectBytes(*transform, kTransferCloning);
    const float damaged[10] = {0, 0, 0, 0, nan, 2, inf, 2, -inf, 2};
    std::memcpy(bytes.data(), damaged, sizeof(damaged));
    ReadObjectBytes(*transform, bytes, kTransferCloning);

    ConsoleCapture console;
    transform->CheckConsistency();
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f(0, 2, 0));
    EXPECT_EQ(transform->GetLocalScale(), Vector3f(2, 0, 2));
    EXPECT_EQ(transform->GetLocalRotation(), Quaternionf::identity());
    EXPECT_EQ(transform->GetScaleKind(), kNonUniformScaleTransform);
    EXPECT_TRUE(console.Contains("CheckConsistency: Transform child can't be loaded"));
    EXPECT_TRUE(console.Contains("CheckConsistency: Transform child has another parent"));
    EXPECT_TRUE(console.Contains(
        "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent"));
    ASSERT_EQ(transform->GetChildCount(), 1u);
    EXPECT_EQ(transform->ChildAt(0), good->GetTransform());
    EXPECT_NE(parent->GetTransform()->FindChild(transform), parent->GetTransform()->GetChildCount());
}

TEST_F(TransformLoadingTest, RelativePathsWalkChildrenParentsAndSiblingsOfOneName)
{
    GameObject* root = MakeObject("Rig");
    GameObject* firstArm = MakeObject("Arm", root);
    GameObject* secondArm = MakeObject("Arm", root);
    GameObject* hand = MakeObject("Hand", secondArm);
    GameObject* dots = MakeObject("..x", root);
    Transform* rig = root->GetTransform();

    const struct
    {
        Transform* from;
        const char* path;
        Transform* expected;
    } cases[] = {
        {rig, "", rig},
        {rig, "Arm", firstArm->GetTransform()},
        {rig, "Arm/Hand", hand->GetTransform()},
        {hand->GetTransform(), "..", secondArm->GetTransform()},
        {hand->GetTransform(), "../../Arm", firstArm->GetTransform()},
        {rig, "..", nullptr},
        {rig, "../Arm", nullptr},
        {rig, "..x", dots->GetTransform()},
        {rig, "Ar", nullptr},
        {rig, "Arm/Foot", nullptr},
        {rig, "Nothing/Hand", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Transform::FindRelativeTransformWithPath(c.from, c.path), c.expected) << c.path;
}

TEST_F(TransformLoadingTest, RootPathsFindActiveObjectsAndRefuseNamePrefixes)
{
    // Activated first, so it is tried first: "Cam" + "era/Arm" must not pass for "Camera/Arm".
    GameObject* cam = MakeObject("Cam");
    GameObject* era = MakeObject("era", cam);
    MakeObject("Arm", era);
    GameObject* camera = MakeObject("Camera");
    GameObject* arm = MakeObject("Arm", camera);
    MakeObject("Hidden", camera, false);
    const struct
    {
        const char* path;
        Transform* expected;
    } cases[] = {
        {"Camera", camera->GetTransform()},
        {"/Camera", camera->GetTransform()},
        {"Camera/Arm", arm->GetTransform()},
        {"/Camera/Arm", arm->GetTransform()},
        {"Camera/", camera->GetTransform()},
        {"/era", nullptr},
        {"era", era->GetTransform()},
        {"Camera/Hidden", nullptr},
        {"Hidden", nullptr},
        {"/", nullptr},
        {"Unknown", nullptr},
        {"Camera/Unknown", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindGameObjectByPath(c.path), c.expected) << c.path;
}
