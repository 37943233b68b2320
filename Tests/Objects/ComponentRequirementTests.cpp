#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
int32_t ID(const char* name)
{
    return ClassRegistry::FindClassIDByCString(name);
}
} // namespace

TEST(ComponentRequirement, RequiredClassesIncludeTheRulesOfBaseClasses)
{
    const std::pair<const char*, std::vector<int32_t>> kCases[] = {
        {"MeshRenderer", {4}},       {"HingeJoint2D", {4, 50}},  {"TextMesh", {4, 23}},
        {"AudioLowPassFilter", {180}}, {"Canvas", {224}},       {"Transform", {}},
        {"SpriteRenderer", {4}},     {"BoxCollider", {4}},       {"HingeJoint", {54}},
        {"GUIText", {4}},            {"SkinnedCloth", {4, 137}}, {"ClothRenderer", {4, 160}},
        {"Collider2D", {4}},
    };
    for (const auto& [name, required] : kCases)
        EXPECT_EQ(GetRequiredComponentClasses(ID(name)), required) << name;
}

TEST(ComponentRequirement, ConflictsExpandToDerivedClassesOnly)
{
    const std::pair<const char*, std::vector<int32_t>> kCases[] = {
        {"BoxCollider", {50, 53, 230}}, {"CircleCollider2D", {54, 56, 57, 75}}, {"SpriteRenderer", {23, 33}},
        {"MeshRenderer", {212}},        {"SkinnedMeshRenderer", {}},            {"HingeJoint2D", {54, 56, 57, 75}},
    };
    for (const auto& [name, conflicting] : kCases)
        EXPECT_EQ(GetConflictingComponentClasses(ID(name)), conflicting) << name;
}

TEST(ComponentRequirement, MultipleAllowedNamesExactClasses)
{
    for (const char* name : {"BoxCollider", "MonoBehaviour", "AudioSource", "WheelJoint2D", "PolygonCollider2D"})
        EXPECT_TRUE(IsMultipleComponentAllowed(ID(name))) << name;
    for (const char* name : {"Collider", "CharacterController", "TerrainCollider", "Rigidbody", "Transform"})
        EXPECT_FALSE(IsMultipleComponentAllowed(ID(name))) << name;
}

TEST(ComponentRequirement, RepeatedQueriesDoNotRebuildOrDuplicate)
{
    const std::vector<int32_t> first = GetRequiredComponentClasses(ID("SpriteRenderer"));
    GetConflictingComponentClasses(ID("BoxCollider"));
    IsMultipleComponentAllowed(ID("BoxCollider"));
    EXPECT_EQ(GetRequiredComponentClasses(ID("SpriteRenderer")), first);
    EXPECT_EQ(first, std::vector<int32_t>{4});
}

TEST(ComponentRequirement, SortedListContainsExactIDs)
{
    const std::vector<int32_t> list = {4, 23, 50};
    EXPECT_TRUE(SortedIntListContains(list, 23));
    EXPECT_FALSE(SortedIntListContains(list, 24));
    EXPECT_FALSE(SortedIntListContains({}, 4));
}
