#include "Tools/Fixtures/TransferSample.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace
{
TypeTree BuildSampleTree(TransferSample& sample, uint32_t flags = 0)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, flags, &sample, static_cast<int32_t>(sizeof(sample)));
    builder.Transfer(sample, "Base");
    EXPECT_EQ(builder.GetCurrentNode(), nullptr);
    return tree;
}

const TypeTree& Node(const TypeTree& root, const char* path)
{
    const TypeTree* node = TypeTree::FindNodeByPath(root, path);
    EXPECT_NE(node, nullptr) << path;
    static const TypeTree missing;
    return node != nullptr ? *node : missing;
}

void VisitPreorder(const TypeTree& node, const std::function<void(const TypeTree&)>& visit)
{
    visit(node);
    for (const TypeTree& child : node.m_Children)
        VisitPreorder(child, visit);
}
} // namespace

TEST(TypeTreeBuilder, ValueKindsGiveTheirNodes)
{
    TransferSample sample;
    const TypeTree tree = BuildSampleTree(sample);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TransferSample");
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_NE(tree.m_MetaFlags & kMetaAnyChildAligned, 0u);

    struct Case
    {
        const char* path;
        const char* type;
        int32_t byteSize;
    };
    const Case cases[] = {
        {"m_UInt8", "UInt8", 1},          {"m_SInt8", "SInt8", 1},         {"m_SInt16", "SInt16", 2},
        {"m_UInt16", "UInt16", 2},        {"m_Int", "int", 4},             {"m_UInt", "unsigned int", 4},
        {"m_SInt64", "SInt64", 8},        {"m_UInt64", "UInt64", 8},       {"m_Float", "float", 4},
        {"m_Double", "double", 8},        {"m_Bool", "bool", 1},           {"m_Color", "ColorRGBA", 16},
        {"m_Color.a", "float", 4},        {"m_Color32", "ColorRGBA", 4},   {"m_Color32.rgba", "unsigned int", 4},
        {"m_Position", "Vector3f", 12},   {"m_Rotation", "Quaternionf", 16}, {"m_Reference", "PPtr<Object>", 8},
        {"m_Reference.m_FileID", "int", 4}, {"m_Reference.m_PathID", "int", 4}, {"m_Tagged", "PPtr<Object>", 8},
        {"m_Name", "string", -1},         {"m_Name.Array", "Array", -1},   {"m_Name.Array.size", "int", 4},
        {"m_Name.Array.data", "char", 1}, {"m_Ints", "vector", -1},        {"m_Ints.Array.data", "int", 4},
        {"m_Strings.Array.data", "string", -1}, {"m_Children.Array.data", "PPtr<Object>", 8},
        {"m_Table", "map", -1},           {"m_Table.Array.data", "pair", -1}, {"m_Table.Array.data.first", "int", 4},
        {"m_Pair", "pair", 8},            {"m_Blob", "TypelessData", -1},  {"m_Blob.data", "UInt8", 1},
    };
    for (const Case& c : cases)
    {
        const TypeTree& node = Node(tree, c.path);
        EXPECT_EQ(node.m_Type, c.type) << c.path;
        EXPECT_EQ(node.m_ByteSize, c.byteSize) << c.path;
    }

    EXPECT_EQ(Node(tree, "m_Color").m_MetaFlags, 0x800u | kMetaFloatMembers);
    EXPECT_EQ(Node(tree, "m_Color.r").m_MetaFlags, 0x801u | kMetaFloatMembers);
    EXPECT_EQ(Node(tree, "m_Color32").m_Version, 2);
    EXPECT_EQ(Node(tree, "m_Reference.m_PathID").m_MetaFlags, 0x41u);
    EXPECT_EQ(Node(tree, "m_Name.Array").m_IsArray, 1);
    EXPECT_NE(Node(tree, "m_Name.Array").m_MetaFlags & kMetaAlignAfter, 0u);
    EXPECT_NE(Node(tree, "m_Name").m_MetaFlags & kMetaAnyChildAligned, 0u);
    // The class routine aligns after the name as well.
    EXPECT_NE(Node(tree, "m_Name").m_MetaFlags & kMetaAlignAfter, 0u);
    EXPECT_NE(Node(tree, "m_Bool").m_MetaFlags & kMetaAlignAfter, 0u);
    EXPECT_EQ(Node(tree, "m_Bytes").m_MetaFlags & kMetaAnyChildAligned, 0u);
    EXPECT_EQ(Node(tree, "m_Blob").m_IsArray, 1);
    EXPECT_NE(Node(tree, "m_Blob").m_MetaFlags & kMetaAlignAfter, 0u);
    // A child inherits its parent's flags but not the alignment mark.
    EXPECT_EQ(Node(tree, "m_Children.Array").m_MetaFlags, 0x10041u);
}

TEST(TypeTreeBuilder, IndicesFollowCreationOrderAndFlaggedFieldsCanSkipThem)
{
    TransferSample sample;
    const TypeTree tree = BuildSampleTree(sample);
    int32_t expected = 0;
    VisitPreorder(tree, [&](const TypeTree& node) { EXPECT_EQ(node.m_Index, expected++) << node.m_Name; });

    TypeTree skipped;
    TypeTreeBuilder builder(skipped, kTransferSkipIndexOfFlaggedFields, nullptr, 0);
    int32_t a = 0;
    int32_t b = 0;
    builder.BeginField("Base", "Test", nullptr, 0);
    builder.Transfer(a, "a", kMetaNoTypeTreeIndex);
    builder.Transfer(b, "b");
    builder.EndField();
    EXPECT_EQ(Node(skipped, "a").m_Index, -1);
    EXPECT_EQ(Node(skipped, "b").m_Index, 1);
}

TEST(TypeTreeBuilder, ByteOffsetsOnlyInsideTheObject)
{
    TransferSample sample;
    const TypeTree tree = BuildSampleTree(sample);
    EXPECT_EQ(tree.m_ByteOffset, 0);
    const auto offsetInSample = [&sample](const void* member) {
        return static_cast<int32_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(&sample));
    };
    EXPECT_EQ(Node(tree, "m_Int").m_ByteOffset, offsetInSample(&sample.m_Int));
    EXPECT_EQ(Node(tree, "m_Color.g").m_ByteOffset, offsetInSample(&sample.m_Color) + 4);
    EXPECT_EQ(Node(tree, "m_Color.g").m_DirectPtr, &sample.m_Color.g);
    // Values held in temporaries during generation lie outside the object.
    EXPECT_EQ(Node(tree, "m_Color32.rgba").m_ByteOffset, -1);
    EXPECT_EQ(Node(tree, "m_Ints.Array.data").m_ByteOffset, -1);

    int32_t words[3] = {};
    TypeTree bounds;
    TypeTreeBuilder builder(bounds, 0, &words[1], 4);
    builder.BeginField("Base", "Bounds", nullptr, 0);
    builder.Transfer(words[0], "before");
    builder.Transfer(words[1], "first");
    builder.Transfer(words[2], "atSize");
    builder.EndField();
    EXPECT_EQ(Node(bounds, "before").m_ByteOffset, -1);
    EXPECT_EQ(Node(bounds, "first").m_ByteOffset, 0);
    EXPECT_EQ(Node(bounds, "atSize").m_ByteOffset, -1);
}

TEST(TypeTreeBuilder, SizesAddUpUntilOneIsVariable)
{
    struct Case
    {
        int32_t sizes[3];
        int32_t total;
    };
    for (const Case& c : {Case{{4, 4, -1}, -1}, Case{{4, 4, 8}, 16}, Case{{-1, 4, 4}, -1}})
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree, 0, nullptr, 0);
        builder.BeginField("Base", "Sizes", nullptr, 0);
        for (int32_t size : c.sizes)
        {
            builder.BeginField("field", "Field", nullptr, 0);
            builder.GetCurrentNode()->m_ByteSize = size;
            builder.EndField();
        }
        builder.EndField();
        EXPECT_EQ(tree.m_ByteSize, c.total);
    }
}

TEST(TypeTree, FindNodeByPathMatchesWholeNamesOnly)
{
    TransferSample sample;
    const TypeTree tree = BuildSampleTree(sample);
    ASSERT_NE(TypeTree::FindNodeByPath(tree, "m_Color.r"), nullptr);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree, "m_Color.r")->m_Name, "r");
    EXPECT_EQ(Node(tree, "m_Color.r").m_Father, &Node(tree, "m_Color"));
    for (const char* path : {"m_Color..r", "m_Col", "m_Color.r.x", "", ".m_Color", "m_Color."})
        EXPECT_EQ(TypeTree::FindNodeByPath(tree, path), nullptr) << path;
}

TEST(TypeTree, CopyAndAssignmentKeepTheShapeAndTheirOwnLinks)
{
    TransferSample sample;
    const TypeTree tree = BuildSampleTree(sample);
    const TypeTree copy(tree);
    EXPECT_EQ(Node(copy, "m_Color.r").m_Father, &Node(copy, "m_Color"));
    EXPECT_EQ(Node(copy, "m_Color").m_Father, &copy);
    EXPECT_EQ(Node(copy, "m_Int").m_ByteOffset, Node(tree, "m_Int").m_ByteOffset);

    TypeTree parent;
    TypeTree& target = parent.AppendChild();
    target.m_ByteOffset = 77;
    target.AppendChild().m_Name = "stale";
    target = tree;
    EXPECT_EQ(target.m_Father, &parent);
    EXPECT_EQ(target.m_ByteOffset, 77);
    EXPECT_EQ(target.m_Type, "TransferSample");
    ASSERT_EQ(target.m_Children.size(), tree.m_Children.size());
    EXPECT_EQ(target.m_Children.front().m_Name, "m_UInt8");
    EXPECT_EQ(target.m_Children.front().m_Father, &target);
    EXPECT_EQ(Node(target, "m_Color.r").m_Father, &Node(target, "m_Color"));

    // Assignment from an empty node resets the tree.
    target = TypeTree();
    EXPECT_TRUE(target.m_Children.empty());
    EXPECT_EQ(target.m_ByteSize, -1);
}
