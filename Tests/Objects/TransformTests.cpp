#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>

namespace
{
using TransformTest = SceneTest;

bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return CompareApproximately(a, b, tolerance);
}

// "OnTransformChanged" bits that reached the probe of a game object.
std::vector<int32_t> ChangesOf(GameObject* gameObject)
{
    std::vector<int32_t> bits;
    for (const auto& [id, value] : SceneTest::EventsNamed("OnTransformChanged"))
    {
        if (id == SceneTest::ProbeOf(gameObject)->GetInstanceID())
            bits.push_back(value);
    }
    return bits;
}
} // namespace

TEST_F(TransformTest, ScaleKindsFollowTheToleranceAndSigns)
{
    const struct
    {
        Vector3f scale;
        int32_t kind;
    } cases[] = {{{1.00005f, 1, 1}, 0}, {{2, 2, 2}, 1}, {{-1, -1, -1}, 6},
                 {{1, 2, 3}, 2},        {{-1, 2, 3}, 6}, {{-1, -2, 3}, 2}};
    Transform* transform = Make<Transform>();
    for (const auto& c : cases)
    {
        transform->SetLocalScale(c.scale);
        EXPECT_EQ(transform->GetScaleKind(), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformTest, SettersNotifyWithTheirBitsAndChildrenAlsoSeePosition)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child", parent);
    SceneEvents().clear();
    parent->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    parent->GetTransform()->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    parent->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(ChangesOf(parent), (std::vector<int32_t>{0x0B, 0x02, 0x01}));
    EXPECT_EQ(ChangesOf(child), (std::vector<int32_t>{0x0B, 0x03, 0x01}));
    EXPECT_EQ(parent->GetTransform()->GetLocalRotation(), Quaternionf::identity());

    // A zero axis turns nothing and says nothing.
    SceneEvents().clear();
    parent->GetTransform()->RotateAroundInternal(Vector3f::zero, 1.0f);
    EXPECT_TRUE(SceneEvents().empty());
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesWithOnlyTheParentBit)
{
    GameObject* parent = MakeObject("Parent");
    parent->GetTransform()->SetLocalPosition(Vector3f(10, 0, 0));
    parent->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    GameObject* kept = MakeObject("Kept", parent);
    GameObject* local = MakeObject("Local", parent);
    kept->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
    local->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
    SceneEvents().clear();

    EXPECT_TRUE(kept->GetTransform()->SetParent(nullptr, kWorldPositionStays));
    EXPECT_TRUE(Near(kept->GetTransform()->GetLocalPosition(), Vector3f(12, 0, 0)));
    EXPECT_TRUE(Near(kept->GetTransform()->GetLocalScale(), Vector3f(2, 2, 2)));
    EXPECT_EQ(ChangesOf(kept), std::vector<int32_t>{0x20});
    EXPECT_EQ(EventsNamed("OnBeforeTransformParentChanged").size(), 1u);
    EXPECT_EQ(EventsNamed("OnTransformChildrenChanged"),
              (std::vector<std::pair<int32_t, int32_t>>{{ProbeOf(parent)->GetInstanceID(), 0}}));

    EXPECT_TRUE(local->GetTransform()->SetParent(nullptr, kLocalPositionStays));
    EXPECT_EQ(local->GetTransform()->GetLocalPosition(), Vector3f(1, 0, 0));
    EXPECT_EQ(ChangesOf(local), std::vector<int32_t>{0x2B});
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0u);
}

TEST_F(TransformTest, ReparentingRefusesCyclesAndMovesToTheLastSiblingUnderTheSameParent)
{
    GameObject* root = MakeObject("Root");
    GameObject* a = MakeObject("A", root);
    GameObject* b = MakeObject("B", root);
    GameObject* deep = MakeObject("Deep", a);
    SceneEvents().clear();
    EXPECT_FALSE(root->GetTransform()->SetParent(deep->GetTransform()));
    EXPECT_FALSE(a->GetTransform()->SetParent(a->GetTransform()));
    EXPECT_TRUE(SceneEvents().empty());
    EXPECT_EQ(root->GetTransform()->GetParent(), nullptr);

    EXPECT_TRUE(a->GetTransform()->SetParent(root->GetTransform()));
    EXPECT_EQ(root->GetTransform()->ChildAt(0), b->GetTransform());
    EXPECT_EQ(root->GetTransform()->ChildAt(1), a->GetTransform());

    // Already first: nothing.
    SceneEvents().clear();
    b->GetTransform()->SetAsFirstSibling();
    EXPECT_TRUE(SceneEvents().empty());
    a->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform()->ChildAt(0), a->GetTransform());
    EXPECT_EQ(ChangesOf(a).front(), 0x80);

    EXPECT_EQ(deep->GetTransform()->GetDepth(), 2);
    EXPECT_EQ(root->GetTransform()->GetDepth(), 0);
    EXPECT_TRUE(deep->GetTransform()->IsChildOf(root->GetTransform()));
    EXPECT_TRUE(deep->GetTransform()->IsChildOf(deep->GetTransform()));
    EXPECT_FALSE(root->GetTransform()->IsChildOf(deep->GetTransform()));
}

TEST_F(TransformTest, DeferredSettersWaitForThePendingNotification)
{
    GameObject* gameObject = MakeObject("Animated");
    Transform* transform = gameObject->GetTransform();
    transform->SetLocalPosition(Vector3f(1, 0, 0));
    const Matrix4x4f before = transform->GetLocalToWorldMatrix();
    SceneEvents().clear();

    transform->SetLocalPositionDeferred(Vector3f(1.000001f, 0, 0));
    EXPECT_EQ(transform->GetPendingChanges(), 0);
    transform->SetLocalRotationDeferred(-transform->GetLocalRotation());
    EXPECT_EQ(transform->GetPendingChanges(), 0);
    transform->SetLocalPositionDeferred(Vector3f(1.1f, 0, 0));
    EXPECT_EQ(transform->GetPendingChanges(), 0x01);
    EXPECT_TRUE(CompareApproximately(transform->GetLocalToWorldMatrix(), before));
    EXPECT_TRUE(SceneEvents().empty());

    transform->SendPendingTransformChanges();
    EXPECT_EQ(ChangesOf(gameObject), std::vector<int32_t>{0x01});
    EXPECT_FLOAT_EQ(transform->GetLocalToWorldMatrix().Get(0, 3), 1.1f);
}

TEST_F(TransformTest, AnUnheardLeafDropsItsCacheAndPendingBitsWhileAHeardOneIsToldOfThem)
{
    // The same change on a leaf nobody listens to and on one with a listener: both forget
    // their world matrix and pending bits and count as changed; only the second hears the
    // pending bits with the sent ones.
    GameObject* silent = MakeObject("Silent", nullptr, true, false);
    GameObject* heard = MakeObject("Heard");
    for (GameObject* gameObject : {silent, heard})
    {
        Transform* transform = gameObject->GetTransform();
        transform->GetLocalToWorldMatrix();
        transform->SetLocalPositionDeferred(Vector3f(3, 0, 0));
        transform->SetHasChanged(false);
        ASSERT_TRUE(transform->IsWorldMatrixCached());
        ASSERT_EQ(transform->GetPendingChanges(), 0x01);
    }
    SceneEvents().clear();
    for (GameObject* gameObject : {silent, heard})
    {
        Transform* transform = gameObject->GetTransform();
        transform->SendTransformChanged(kRotationChanged);
        EXPECT_FALSE(transform->IsWorldMatrixCached()) << gameObject->GetName();
        EXPECT_TRUE(transform->GetHasChanged()) << gameObject->GetName();
        EXPECT_EQ(transform->GetPendingChanges(), 0) << gameObject->GetName();
        EXPECT_FLOAT_EQ(transform->GetLocalToWorldMatrix().Get(0, 3), 3.0f) << gameObject->GetName();
    }
    EXPECT_EQ(ChangesOf(heard), std::vector<int32_t>{0x03});
    EXPECT_EQ(SceneEvents().size(), 1u);
}

TEST_F(TransformTest, WorldAndLocalConversionsAgreeThroughARotatedScaledHierarchy)
{
    GameObject* root = MakeObject("Root");
    GameObject* middle = MakeObject("Middle", root);
    GameObject* leaf = MakeObject("Leaf", middle);
    root->GetTransform()->SetLocalTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f), Vector3f(2, 2, 2));
    middle->GetTransform()->SetLocalTRS(Vector3f(-4, 0, 1), AxisAngleToQuaternion(Vector3f(1, 0, 0), -0.3f),
                                        Vector3f(1, 3, 0.5f));
    leaf->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.25f, -1));
    Transform* transform = leaf->GetTransform();

    const Vector3f world = transform->GetPosition();
    EXPECT_TRUE(Near(world, transform->GetLocalToWorldMatrix().GetPosition()));
    EXPECT_TRUE(Near(middle->GetTransform()->TransformPoint(transform->GetLocalPosition()), world));
    const Vector3f point(3, -2, 7);
    EXPECT_TRUE(Near(transform->TransformPoint(transform->InverseTransformPoint(point)), point, 1e-3f));
    EXPECT_TRUE(Near(transform->InverseTransformDirection(transform->TransformDirection(point)), point, 1e-4f));

    transform->SetPosition(Vector3f(5, 5, 5));
    EXPECT_TRUE(Near(transform->GetPosition(), Vector3f(5, 5, 5), 1e-4f));
    const Quaternionf target = AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 1.1f);
    transform->SetRotation(target);
    EXPECT_TRUE(CompareApproximately(transform->GetRotation(), target, 1e-4f));

    transform->MoveLocalPointTo(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    EXPECT_TRUE(Near(transform->TransformPoint(Vector3f(1, 0, 0)), Vector3f::zero, 1e-4f));
    const Vector3f lossy = transform->GetLossyWorldScale();
    EXPECT_GT(lossy.x, 0.0f);
}

TEST_F(TransformTest, InversePointUnderAZeroScaleGivesZeroInsteadOfInfinity)
{
    GameObject* parent = MakeObject("Flat");
    GameObject* child = MakeObject("Child", parent);
    parent->GetTransform()->SetLocalScale(Vector3f(0, 1, 1));
    const Vector3f local = child->GetTransform()->InverseTransformPoint(Vector3f(3, 4, 5));
    EXPECT_EQ(local, Vector3f(0, 4, 5));
    const Matrix4x4f worldToLocal = parent->GetTransform()->GetWorldToLocalMatrix();
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(worldToLocal.Get(0, column), 0.0f);
}

// World matrices

TEST_F(TransformTest, WorldMatrixTreatsNearUnitScaleAsNone)
{
    Transform* transform = Make<Transform>();
    transform->SetLocalTRS(Vector3f(1, 2, 3), Quaternionf::identity(), Vector3f(1.00005f, 1, 1));
    Matrix4x4f world;
    EXPECT_EQ(transform->CalculateWorldMatrix(world), 0);
    Matrix4x4f expected;
    expected.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_TRUE(CompareApproximately(world, expected, 1e-7f));
}

TEST_F(TransformTest, TransformTypesCombineScaleKindsWithMirrorParity)
{
    const struct
    {
        Vector3f parentScale;
        Vector3f childScale;
        int32_t parentType;
        int32_t childType;
    } cases[] = {
        {{-1, 1, 1}, {1, -1, 1}, 6, 2},
        {{2, 2, 2}, {1, 1, 1}, 1, 1},
        {{1, 1, 1}, {1, 1, 1}, 0, 0},
        {{-1, 1, 1}, {2, 3, 4}, 6, 6},
        {{2, 2, 2}, {1, 2, 1}, 1, 2},
    };
    for (const auto& c : cases)
    {
        GameObject* parent = MakeObject("Parent", nullptr, true, false);
        GameObject* child = MakeObject("Child", parent, true, false);
        parent->GetTransform()->SetLocalScale(c.parentScale);
        child->GetTransform()->SetLocalScale(c.childScale);
        Matrix4x4f world;
        EXPECT_EQ(child->GetTransform()->CalculateWorldMatrix(world), c.childType);
        EXPECT_EQ(parent->GetTransform()->CalculateWorldMatrix(world), c.parentType);
        Vector3f position;
        Quaternionf rotation;
        EXPECT_EQ(child->GetTransform()->GetPositionRotationAndType(position, rotation), c.childType);
    }
}

TEST_F(TransformTest, DeepChainMatrixWalksThirtyOneAndFallsBackBeyond)
{
    std::vector<Transform*> chain;
    Matrix4x4f product;
    for (int i = 0; i < 40; ++i)
    {
        GameObject* link = MakeObject("Link", chain.empty() ? nullptr : chain.back()->GetGameObject(), true, false);
        Transform* transform = link->GetTransform();
        transform->SetLocalTRS(Vector3f(0.1f * i, 1, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.05f),
                               Vector3f(1.01f, 1, 1));
        chain.push_back(transform);
        Matrix4x4f local;
        transform->GetLocalMatrix(local);
        product = product * local;
    }
    for (Transform* transform : chain)
        ASSERT_FALSE(transform->IsWorldMatrixCached());

    Matrix4x4f world;
    chain.back()->CalculateWorldMatrix(world);
    EXPECT_TRUE(CompareApproximately(world, product, 1e-3f));
    for (int i = 0; i < 40; ++i)
    {
        // The 31 lowest and the 31st ancestor of the deepest.
        const bool cached = i >= 8;
        EXPECT_EQ(chain[i]->IsWorldMatrixCached(), cached) << i;
    }

    // A change above invalidates the subtree; the next query recomputes.
    chain[0]->SetLocalPosition(Vector3f(100, 0, 0));
    EXPECT_FALSE(chain.back()->IsWorldMatrixCached());
    Matrix4x4f moved;
    chain.back()->CalculateWorldMatrix(moved);
    EXPECT_TRUE(Near(moved.GetPosition(), chain.back()->GetPosition(), 1e-2f));
}

TEST_F(TransformTest, DerivedMatricesInvertAndSplitTheScale)
{
    GameObject* parent = MakeObject("Parent", nullptr, true, false);
    GameObject* child = MakeObject("Child", parent, true, false);
    Transform* transform = child->GetTransform();
    Matrix4x4f scale4;
    EXPECT_EQ(transform->GetWorldScale4x4(scale4), 0);
    EXPECT_TRUE(scale4.IsIdentity());

    parent->GetTransform()->SetLocalTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.4f),
                                        Vector3f(2, 2, 2));
    transform->SetLocalPosition(Vector3f(4, 0, 0));
    EXPECT_EQ(transform->GetWorldScale4x4(scale4), 1);
    Matrix4x4f twice;
    twice.SetScale(Vector3f(2, 2, 2));
    EXPECT_TRUE(CompareApproximately(scale4, twice, 1e-4f));

    transform->SetLocalScale(Vector3f(1, 3, 0.5f));
    const Matrix4x4f roundTrip = transform->GetWorldToLocalMatrix() * transform->GetLocalToWorldMatrix();
    EXPECT_TRUE(roundTrip.IsIdentity(1e-4f));

    Matrix4x4f rt;
    Matrix4x4f split;
    float uniform = 0.0f;
    EXPECT_EQ(transform->GetWorldMatrixSplitNonUniformScale(rt, split, uniform), 2);
    EXPECT_EQ(uniform, 1.0f);
    EXPECT_TRUE(CompareApproximately(rt * split, transform->GetLocalToWorldMatrix(), 1e-4f));
    EXPECT_TRUE(CompareApproximately(rt, transform->GetWorldRTMatrix(), 1e-5f));
}
