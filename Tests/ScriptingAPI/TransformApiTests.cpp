#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <cmath>

namespace TransformApiTests
{
using namespace KestoEngine;
using KestoEngine::Transform;

namespace
{
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Same rotation, either sign.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-4f);
}

class TransformApiTest : public GameObjectApiTest
{
protected:
    Transform* NewTransform(const char* name, Transform* parent = nullptr)
    {
        Transform* transform = NewGameObject(name)->get_transform();
        if (parent != nullptr)
            transform->SetParent(parent, false);
        return transform;
    }
};

TEST_F(TransformApiTest, WorldValuesGoThroughTheParent)
{
    Transform* parent = NewTransform("Parent");
    Transform* child = NewTransform("Child", parent);
    parent->set_position(Vector3(10.0f, 0.0f, 0.0f));
    parent->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
    child->set_localPosition(Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(child->get_position(), Vector3(12.0f, 0.0f, 0.0f));
    ExpectNear(child->TransformPoint(Vector3(1.0f, 0.0f, 0.0f)), Vector3(14.0f, 0.0f, 0.0f));
    ExpectNear(child->InverseTransformPoint(Vector3(12.0f, 0.0f, 0.0f)), Vector3(0.0f, 0.0f, 0.0f));
    const Matrix4x4 toWorld = child->get_localToWorldMatrix();
    const Matrix4x4 toLocal = child->get_worldToLocalMatrix();
    EXPECT_NEAR(toWorld.m03, 12.0f, 1e-4f);
    EXPECT_NEAR(toWorld.m00, 2.0f, 1e-4f);
    EXPECT_NEAR(toLocal.m00, 0.5f, 1e-4f);

    parent->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ExpectNear(child->TransformDirection(Vector3(0.0f, 0.0f, 1.0f)), Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(child->InverseTransformDirection(Vector3(1.0f, 0.0f, 0.0f)), Vector3(0.0f, 0.0f, 1.0f));
    ExpectNear(child->get_forward(), Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(child->get_eulerAngles(), Vector3(0.0f, 90.0f, 0.0f));
    child->set_localEulerAngles(Vector3(0.0f, 0.0f, 30.0f));
    ExpectNear(child->get_localEulerAngles(), Vector3(0.0f, 0.0f, 30.0f));
    ExpectSameRotation(child->get_localRotation(), Quaternion::Euler(0.0f, 0.0f, 30.0f));
}

TEST_F(TransformApiTest, GetChildChecksItsIndex)
{
    Transform* parent = NewTransform("Children");
    Transform* first = NewTransform("First", parent);
    Transform* last = NewTransform("Last", parent);
    EXPECT_EQ(parent->get_childCount(), 2);
    EXPECT_EQ(parent->GetChild(0), first);
    EXPECT_EQ(parent->GetChild(1), last);
    for (int32_t index : {-1, 2})
    {
        const RaisedException raised = CatchRaise([&] { parent->GetChild(index); });
        EXPECT_EQ(raised.className, "KestoEngine.KestoException") << index;
        EXPECT_EQ(raised.message, "Transform child out of bounds") << index;
    }
    last->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), last);
    EXPECT_EQ(last->get_parent(), parent);
    EXPECT_EQ(parent->get_parent(), nullptr);
}

TEST_F(TransformApiTest, ForeachOverATransformVisitsChildrenInOrderAndSeesNewOnes)
{
    using System::Collections::IEnumerable;
    using System::Collections::IEnumerator;
    Transform* parent = NewTransform("Enumerated");
    // `foreach (Transform child in parent)`: through the interfaces, as translated code calls them.
    auto children = [&] { return LINTRA_INTERFACE_CALL(IEnumerable, GetEnumerator, parent); };
    EXPECT_FALSE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, children()));
    Transform* first = NewTransform("E1", parent);
    IEnumerator* enumerator = children();
    ASSERT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator));
    EXPECT_EQ(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, enumerator), first);
    Transform* added = NewTransform("E2", parent);
    ASSERT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator));
    EXPECT_EQ(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, enumerator), added);
    EXPECT_FALSE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator));
    LINTRA_INTERFACE_CALL(IEnumerator, Reset, enumerator);
    ASSERT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator));
    EXPECT_EQ(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, enumerator), first);

    IEnumerator* orphan = children();
    reinterpret_cast<Transform::Enumerator*>(orphan)->outer = nullptr;
    EXPECT_EQ(CatchRaise([&] { LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, orphan); }).className,
              "System.NullReferenceException");
}

TEST_F(TransformApiTest, TheEnumeratorInterfacesAreTheOnesTheScriptBridgeLooksUp)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ASSERT_NE(common.systemCollectionsIEnumerator, nullptr);
    EXPECT_EQ(common.systemCollectionsIEnumerator, &lintra::ClassStorage<System::Collections::IEnumerator>());
    EXPECT_NE(common.iEnumeratorMoveNext, kNullScriptingMethod);
    EXPECT_NE(common.iEnumeratorGetCurrent, kNullScriptingMethod);
    EXPECT_NE(common.iDisposableDispose, kNullScriptingMethod);
    EXPECT_TRUE(lintra::IsSubclassOf(&lintra::ClassStorage<Transform>(),
                                     &lintra::ClassStorage<System::Collections::IEnumerable>()));
    EXPECT_TRUE(lintra::IsSubclassOf(&lintra::ClassStorage<Transform::Enumerator>(),
                                     common.systemCollectionsIEnumerator));
}

TEST_F(TransformApiTest, SetParentKeepsWorldOrLocalValues)
{
    Transform* parent = NewTransform("Holder");
    parent->set_position(Vector3(5.0f, 0.0f, 0.0f));
    parent->set_localScale(Vector3(2.0f, 2.0f, 2.0f));

    Transform* keepsWorld = NewTransform("KeepsWorld");
    keepsWorld->set_position(Vector3(1.0f, 1.0f, 1.0f));
    keepsWorld->SetParent(parent);
    ExpectNear(keepsWorld->get_position(), Vector3(1.0f, 1.0f, 1.0f));

    Transform* keepsLocal = NewTransform("KeepsLocal");
    keepsLocal->set_position(Vector3(1.0f, 1.0f, 1.0f));
    keepsLocal->SetParent(parent, false);
    ExpectNear(keepsLocal->get_localPosition(), Vector3(1.0f, 1.0f, 1.0f));
    ExpectNear(keepsLocal->get_localScale(), Vector3(1.0f, 1.0f, 1.0f));

    Transform* byProperty = NewTransform("ByProperty");
    byProperty->set_position(Vector3(2.0f, 0.0f, 0.0f));
    byProperty->set_parent(parent);
    ExpectNear(byProperty->get_position(), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(byProperty->IsChildOf(parent));
    EXPECT_TRUE(byProperty->IsChildOf(byProperty));
    EXPECT_FALSE(parent->IsChildOf(byProperty));
    byProperty->set_parent(nullptr);
    EXPECT_EQ(byProperty->get_parent(), nullptr);

    const RaisedException raised = CatchRaise([&] { parent->IsChildOf(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
}

TEST_F(TransformApiTest, RotateTurnsAboutLocalOrWorldAxes)
{
    Transform* tilted = NewTransform("Tilted");
    tilted->set_rotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Transform* other = NewTransform("TiltedToo");
    other->set_rotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));

    tilted->Rotate(0.0f, 90.0f, 0.0f);
    ExpectSameRotation(tilted->get_rotation(), Quaternion::Euler(90.0f, 0.0f, 0.0f) * Quaternion::Euler(0.0f, 90.0f, 0.0f));
    other->Rotate(0.0f, 90.0f, 0.0f, Space::World);
    ExpectSameRotation(other->get_rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f) * Quaternion::Euler(90.0f, 0.0f, 0.0f));

    Transform* spun = NewTransform("Spun");
    spun->Rotate(Vector3(0.0f, 1.0f, 0.0f), 180.0f);
    ExpectNear(spun->get_forward(), Vector3(0.0f, 0.0f, -1.0f));
}

TEST_F(TransformApiTest, LookAt)
{
    Transform* looker = NewTransform("Looker");
    Transform* target = NewTransform("Target");
    target->set_position(Vector3(5.0f, 0.0f, 0.0f));
    looker->LookAt(target);
    ExpectNear(looker->get_forward(), Vector3(1.0f, 0.0f, 0.0f));

    // Straight up with an up vector along the direction takes the shortest turn.
    looker->LookAt(Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    ExpectNear(looker->get_forward(), Vector3(0.0f, 1.0f, 0.0f));

    const Quaternion before = looker->get_rotation();
    LoggedMessages logged;
    looker->LookAt(looker->get_position(), Vector3(0.0f, 1.0f, 0.0f));
    ExpectSameRotation(looker->get_rotation(), before);
    EXPECT_TRUE(logged.All().empty());

    KestoEngine::Object::DestroyImmediate(target->get_gameObject());
    EXPECT_TRUE(CatchRaise([&] { looker->LookAt(target); }).className.empty());
    ExpectSameRotation(looker->get_rotation(), before);
}

TEST_F(TransformApiTest, HasChanged)
{
    Transform* transform = NewTransform("Changing");
    transform->set_hasChanged(false);
    EXPECT_FALSE(transform->get_hasChanged());
    transform->set_position(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(transform->get_hasChanged());
}
} // namespace
} // namespace TransformApiTests
