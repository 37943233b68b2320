// The serialized layouts of the colliders and the physic material (vectors carry the
// serializer's plain-struct flag 0x200000 beside their own), and a box read back from its bytes
// with its settings.
#include "Modules/Physics/PhysicsClasses.h"

#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ColliderLayout, TypeTreesHaveTheFieldsTypesMetaFlagsAndVersions)
{
    const std::vector<std::string> collider = {"m_GameObject PPtr<GameObject> 8 0x10041 v1",
                                               "m_Material PPtr<PhysicMaterial> 8 0x800 v1",
                                               "m_IsTrigger bool 1 0x800 v1", "m_Enabled bool 1 0x101 v1 align"};
    const auto with = [&](const char* base, std::vector<std::string> own) {
        std::vector<std::string> lines = {base};
        lines.insert(lines.end(), collider.begin(), collider.end());
        lines.insert(lines.end(), own.begin(), own.end());
        return lines;
    };
    BoxCollider box(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(box),
              with("Base BoxCollider 42 0x0 v2", {"m_Size Vector3f 12 0x200800 v1", "m_Center Vector3f 12 0x200000 v1"}));
    SphereCollider sphere(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(sphere),
              with("Base SphereCollider 34 0x0 v2", {"m_Radius float 4 0x800 v1", "m_Center Vector3f 12 0x200000 v1"}));
    CapsuleCollider capsule(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(capsule),
              with("Base CapsuleCollider 42 0x0 v1", {"m_Radius float 4 0x800 v1", "m_Height float 4 0x800 v1",
                                                      "m_Direction int 4 0x0 v1", "m_Center Vector3f 12 0x200000 v1"}));
    PhysicMaterial material(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(material),
              (std::vector<std::string>{"Base PhysicMaterial -1 0x0 v1", "m_Name string -1 0x1 v1 align",
                                        "dynamicFriction float 4 0x0 v1", "staticFriction float 4 0x0 v1",
                                        "bounciness float 4 0x0 v1", "frictionCombine int 4 0x0 v1",
                                        "bounceCombine int 4 0x0 v1", "frictionDirection2 Vector3f 12 0x200000 v1",
                                        "dynamicFriction2 float 4 0x0 v1", "staticFriction2 float 4 0x0 v1"}));
}

TEST(ColliderLayout, TheRigidbodysTypeTreeHasItsSettingsWithTheInterpolationAligned)
{
    Rigidbody body(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(body),
              (std::vector<std::string>{"Base Rigidbody 31 0x0 v2", "m_GameObject PPtr<GameObject> 8 0x10041 v1",
                                        "m_Mass float 4 0x800 v1", "m_Drag float 4 0x800 v1",
                                        "m_AngularDrag float 4 0x800 v1", "m_UseGravity bool 1 0x800 v1",
                                        "m_IsKinematic bool 1 0x0 v1", "m_Interpolate UInt8 1 0x0 v1 align",
                                        "m_Constraints int 4 0x400001 v1", "m_CollisionDetection int 4 0x0 v1"}));
}

TEST(ColliderLayout, ABoxReadsBackItsSettings)
{
    BoxCollider box(kMemBaseObject, ObjectCreationMode::Default);
    box.Reset();
    box.SetSize(Vector3f(4.0f, 2.0f, 1.0f));
    box.SetCenter(Vector3f(0.0f, 0.5f, 0.0f));
    box.SetIsTrigger(true);
    box.SetEnabled(false);
    const std::vector<uint8_t> bytes = WriteObjectBytes(box);
    BoxCollider read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.GetSize(), Vector3f(4.0f, 2.0f, 1.0f));
    EXPECT_EQ(read.GetCenter(), Vector3f(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(read.GetIsTrigger());
    EXPECT_FALSE(read.GetEnabled());
}
