#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ConstantNameTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// An asset with the name as its only field.
class NameOnlyAsset : public NamedObject
{
public:
    NameOnlyAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};

NamedObject* NewAsset(MemoryLabel label = kMemGeometry)
{
    NamedObject* asset = ConstructEngineObject<NameOnlyAsset>(label, ObjectCreationMode::Default);
    AssignNewInstanceID(asset);
    return asset;
}

uint32_t CountOf(const SharedNameString& name)
{
    return name.GetBlockHeader() & SharedNameString::kCountMask;
}

uint32_t LabelOf(const SharedNameString& name)
{
    return name.GetBlockHeader() >> SharedNameString::kLabelShift;
}
} // namespace

TEST(ConstantNameTable, HoldsTheEmptyNameAndTextMesh)
{
    const ConstantNameTable* table = GetConstantNameTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetCount(), 2u);
    EXPECT_STREQ(table->GetEntry(0), "");
    EXPECT_STREQ(table->GetEntry(1), "TextMesh");
    EXPECT_EQ(table->Find("TextMesh"), table->GetEntry(1));
    EXPECT_EQ(table->Find("Rock"), nullptr);
}

TEST(NamedObject, ConstantNamesCostNoBlock)
{
    NamedObject* asset = NewAsset();
    const ConstantNameTable* table = GetConstantNameTable();
    EXPECT_EQ(asset->GetName(), "");
    EXPECT_EQ(asset->GetNameString().GetWord(), reinterpret_cast<uintptr_t>(table->GetEntry(0)));
    asset->SetName("TextMesh");
    EXPECT_FALSE(asset->GetNameString().IsOwnedBlock());
    EXPECT_EQ(asset->GetNameString().GetWord(), reinterpret_cast<uintptr_t>(table->GetEntry(1)));
    asset->SetName("");
    EXPECT_EQ(asset->GetNameString().GetWord(), reinterpret_cast<uintptr_t>(table->GetEntry(0)));
    DeleteObject(asset);
}

TEST(NamedObject, NamesShareOneCountedBlock)
{
    NamedObject* asset = NewAsset(kMemGeometry);
    asset->SetName("Rock");
    const SharedNameString& name = asset->GetNameString();
    ASSERT_TRUE(name.IsOwnedBlock());
    EXPECT_EQ(asset->GetName(), "Rock");
    EXPECT_EQ(CountOf(name), 1u);
    EXPECT_EQ(LabelOf(name), uint32_t(kMemGeometry));
    EXPECT_EQ((name.GetWord() & ~uintptr_t(1)) % 16, 4u);

    const uintptr_t word = name.GetWord();
    asset->SetName("Rock");
    EXPECT_EQ(name.GetWord(), word);
    EXPECT_EQ(CountOf(name), 1u);

    {
        SharedNameString copy;
        copy.Assign(name);
        EXPECT_EQ(copy.GetWord(), word);
        EXPECT_EQ(CountOf(name), 2u);
        SharedNameString second;
        second.Assign(copy);
        EXPECT_EQ(CountOf(name), 3u);
    }
    EXPECT_EQ(CountOf(name), 1u);

    SharedNameString survivor;
    survivor.Assign(name);
    DeleteObject(asset);
    EXPECT_STREQ(survivor.GetText(), "Rock");
    EXPECT_EQ(CountOf(survivor), 1u);
    survivor.Release();
    EXPECT_EQ(survivor.GetWord(), 0u);
    EXPECT_STREQ(survivor.GetText(), "");
}

// The count has 16 bits; a full block is never shared further, so the count cannot carry
// into the label and the block is freed when its last handle goes.
TEST(SharedNameString, FullCountMakesAFreshBlock)
{
    SharedNameString original;
    original.Set("Crowded", kMemGeometry);
    constexpr size_t kSharers = SharedNameString::kCountMask - 1;
    std::unique_ptr<SharedNameString[]> sharers(new SharedNameString[kSharers]);
    for (size_t i = 0; i < kSharers; ++i)
        sharers[i].Assign(original);
    EXPECT_EQ(CountOf(original), SharedNameString::kCountMask);
    EXPECT_EQ(LabelOf(original), uint32_t(kMemGeometry));

    SharedNameString extra;
    extra.Assign(original);
    EXPECT_NE(extra.GetWord(), original.GetWord());
    EXPECT_STREQ(extra.GetText(), "Crowded");
    EXPECT_EQ(CountOf(extra), 1u);
    EXPECT_EQ(LabelOf(extra), uint32_t(kMemGeometry));
    EXPECT_EQ(CountOf(original), SharedNameString::kCountMask);
    EXPECT_EQ(LabelOf(original), uint32_t(kMemGeometry));

    sharers.reset();
    EXPECT_EQ(CountOf(original), 1u);
}

TEST(NamedObject, WriteThenReadGivesAnOwnBlockUnderTheReadersLabel)
{
    NamedObject* source = NewAsset(kMemGeometry);
    NamedObject* target = NewAsset(kMemTexture);
    source->SetName("Rock");
    const std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    std::vector<uint8_t> expected;
    AppendAlignedString(expected, "Rock");
    EXPECT_EQ(bytes, expected);

    EXPECT_EQ(ReadObjectBytes(*target, bytes), bytes.size());
    EXPECT_EQ(target->GetName(), "Rock");
    EXPECT_NE(target->GetNameString().GetWord(), source->GetNameString().GetWord());
    EXPECT_EQ(LabelOf(target->GetNameString()), uint32_t(kMemTexture));
    EXPECT_EQ(CountOf(source->GetNameString()), 1u);
    DeleteObject(source);
    DeleteObject(target);
}

TEST(NamedObject, TypeTreeHasTheNameWithItsFlags)
{
    NamedObject* asset = NewAsset();
    TypeTree tree;
    GenerateTypeTree(*asset, tree, 0);
    EXPECT_EQ(tree.m_Type, "NamedObject");
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& name = tree.m_Children.front();
    EXPECT_EQ(name.m_Name, "m_Name");
    EXPECT_EQ(name.m_Type, "string");
    EXPECT_EQ(name.m_MetaFlags & 0x1u, 0x1u);
    EXPECT_NE(name.m_MetaFlags & uint32_t(kMetaAlignAfter), 0u);
    const TypeTree* array = TypeTree::FindNodeByPath(name, "Array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_MetaFlags & 0x1u, 0x1u);
    const TypeTree* chars = TypeTree::FindNodeByPath(name, "Array.data");
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars->m_Type, "char");
    EXPECT_EQ(chars->m_ByteSize, 1);
    DeleteObject(asset);
}
