#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TagRegistry.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SortingLayerSpec
{
    std::string name;
    uint32_t userID;
    uint32_t uniqueID;
};

// The stream of a TagManager: tags, 32 layer names, sorting layers.
std::vector<uint8_t> TagManagerBytes(const std::vector<std::string>& tags, const std::vector<std::string>& layers,
                                     const std::vector<SortingLayerSpec>& sortingLayers)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, static_cast<uint32_t>(tags.size()));
    for (const std::string& tag : tags)
        AppendAlignedString(bytes, tag);
    for (int32_t layer = 0; layer < kLayerCount; ++layer)
        AppendAlignedString(bytes, layer < static_cast<int32_t>(layers.size()) ? layers[layer] : std::string());
    AppendWord(bytes, static_cast<uint32_t>(sortingLayers.size()));
    for (const SortingLayerSpec& entry : sortingLayers)
    {
        AppendAlignedString(bytes, entry.name);
        AppendWord(bytes, entry.userID);
        AppendWord(bytes, entry.uniqueID);
    }
    return bytes;
}

// A TagManager installed in slot 2, as after loading the global managers.
class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tagManager = static_cast<TagManager*>(
            ClassRegistry::CreateObject(TagManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        ASSERT_NE(tagManager, nullptr);
        SetGlobalManager(kTagManagerSlot, tagManager);
    }
    void TearDown() override
    {
        DeleteObject(tagManager);
        RegisterDefaultTagsAndLayers();
    }

    void Read(const std::vector<uint8_t>& bytes)
    {
        EXPECT_EQ(ReadObjectBytes(*tagManager, bytes), bytes.size());
    }

    TagManager* tagManager = nullptr;
};

std::vector<std::string> LayersNaming(int32_t index, const std::string& name)
{
    std::vector<std::string> layers(kLayerCount);
    layers[index] = name;
    return layers;
}
} // namespace

TEST_F(TagManagerTest, ReadRegistersBuiltinsThenProjectTagsAndLayers)
{
    ConsoleCapture capture;
    std::vector<std::string> layers(kLayerCount);
    layers[0] = "Renamed Default";
    layers[8] = "Board";
    layers[31] = "Last";
    Read(TagManagerBytes({"Tile", "Balloon", ""}, layers, {}));
    EXPECT_EQ(capture.Prints().size(), 0u) << capture.Text();

    const std::pair<const char*, int32_t> kTags[] = {{"Untagged", 0},   {"Respawn", 1}, {"Finish", 2},
                                                     {"EditorOnly", 3}, {"MainCamera", 5}, {"GameController", 7},
                                                     {"Player", 6},     {"Tile", 20000}, {"Balloon", 20001},
                                                     {"", 20002},       {"Unknown", -1}};
    for (const auto& [name, id] : kTags)
        EXPECT_EQ(FindTagByName(name), id) << name;
    EXPECT_EQ(GetTagName(4), "");

    const std::pair<const char*, int32_t> kLayers[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2},
                                                       {"Water", 4},   {"UI", 5},            {"Board", 8},
                                                       {"Last", 31},   {"Renamed Default", -1}};
    for (const auto& [name, index] : kLayers)
        EXPECT_EQ(FindLayerByName(name), index) << name;
    EXPECT_EQ(GetLayerName(0), "Default");
    EXPECT_EQ(GetLayerName(3), "");
    EXPECT_EQ(GetLayerName(8), "Board");
}

TEST_F(TagManagerTest, WrittenTagListEndsWithAnEmptyName)
{
    Read(TagManagerBytes({"Tile", "Balloon", ""}, {}, {}));
    std::vector<uint8_t> expectedTags;
    AppendWord(expectedTags, 3);
    for (const char* tag : {"Tile", "Balloon", ""})
        AppendAlignedString(expectedTags, tag);
    std::vector<uint8_t> written = WriteObjectBytes(*tagManager);
    ASSERT_GE(written.size(), expectedTags.size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + expectedTags.size()), expectedTags);

    // Reading what was written gives the same bytes again.
    Read(written);
    EXPECT_EQ(WriteObjectBytes(*tagManager), written);
}

TEST_F(TagManagerTest, WriteWithoutProjectTagsWritesOneEmptyName)
{
    RegisterDefaultTagsAndLayers();
    std::vector<uint8_t> written = WriteObjectBytes(*tagManager);
    std::vector<std::string> layers(kLayerCount);
    for (int32_t layer : {0, 1, 2, 4, 5})
        layers[layer] = GetLayerName(layer);
    EXPECT_EQ(written, TagManagerBytes({""}, layers, {{"Default", 0, 0}}));
}

TEST_F(TagManagerTest, DuplicatesKeepTheFirstRegistrationAndAreLogged)
{
    ConsoleCapture capture;
    std::vector<std::string> layers = LayersNaming(4, "Pond");
    layers[9] = "Water";
    Read(TagManagerBytes({"Player"}, layers, {}));
    EXPECT_EQ(FindTagByName("Player"), 6);
    EXPECT_EQ(GetTagName(20000), "Player");
    EXPECT_TRUE(capture.Contains("Default GameObject Tag: Player already registered"));
    // Layer 4 keeps its built-in name; a user layer may repeat it, but the name still finds 4.
    EXPECT_EQ(GetLayerName(4), "Water");
    EXPECT_EQ(FindLayerByName("Pond"), -1);
    EXPECT_EQ(FindLayerByName("Water"), 4);
    EXPECT_EQ(GetLayerName(9), "Water");
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask: Water already registered"));

    RegisterTagName(20000, "Other");
    EXPECT_TRUE(capture.Contains("Default GameObject Tag for name: Other already registered"));
    RegisterLayerName(9, "Lake");
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask for name: Lake already registered"));
    EXPECT_EQ(GetLayerName(9), "Water");
}

TEST_F(TagManagerTest, LayerIndexOutOfBoundsAnswersEmpty)
{
    ConsoleCapture capture;
    EXPECT_EQ(GetLayerName(31), "");
    EXPECT_EQ(capture.Prints().size(), 0u);
    EXPECT_EQ(GetLayerName(32), "");
    EXPECT_EQ(GetLayerName(static_cast<uint32_t>(-1)), "");
    ASSERT_EQ(capture.Prints().size(), 2u);
    EXPECT_TRUE(capture.Contains("Layer index out of bounds"));
}

TEST_F(TagManagerTest, SortingLayerConversions)
{
    Read(TagManagerBytes({""}, {}, {{"Back", 5, 111}, {"Default", 0, 0}, {"Front", 7, 222}}));
    EXPECT_EQ(tagManager->GetDefaultLayerPosition(), 1);
    const std::pair<uint32_t, int32_t> kIDToIndex[] = {{111, -1}, {222, 1}, {0, 0}, {999, 0}};
    for (const auto& [uniqueID, order] : kIDToIndex)
        EXPECT_EQ(tagManager->SortingLayerIDToIndex(uniqueID), order) << uniqueID;
    const std::pair<int32_t, uint32_t> kIndexToUserID[] = {{-1, 5}, {0, 0}, {1, 7}, {2, 0}, {-2, 0}};
    for (const auto& [order, userID] : kIndexToUserID)
        EXPECT_EQ(tagManager->SortingLayerIndexToUserID(order), userID) << order;
}

TEST_F(TagManagerTest, MissingDefaultSortingLayerIsInsertedInFront)
{
    Read(TagManagerBytes({""}, {}, {{"Back", 5, 111}}));
    ASSERT_EQ(tagManager->GetSortingLayers().size(), 2u);
    EXPECT_EQ(tagManager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(tagManager->GetSortingLayers()[0].uniqueID, 0u);
    EXPECT_EQ(tagManager->GetDefaultLayerPosition(), 0);
    EXPECT_EQ(tagManager->SortingLayerIDToIndex(111), 1);
}

TEST_F(TagManagerTest, CorruptedDataReadsAsFarAsItIsSound)
{
    const std::vector<uint8_t> sound = TagManagerBytes({"Tile"}, LayersNaming(8, "Board"), {{"Back", 5, 111}});
    std::vector<uint8_t> hugeTagCount;
    AppendWord(hugeTagCount, 0x7FFFFFFF);
    const std::vector<uint8_t> cases[] = {
        // Cut inside the layer names, after the tags.
        std::vector<uint8_t>(sound.begin(), sound.begin() + 40),
        hugeTagCount,
    };
    for (const std::vector<uint8_t>& bytes : cases)
    {
        ConsoleCapture capture;
        ReadObjectBytes(*tagManager, bytes);
        EXPECT_FALSE(capture.Prints().empty());
        // Defaults are in place whatever the file held, and one default sorting layer.
        EXPECT_EQ(FindTagByName("Player"), 6);
        EXPECT_EQ(FindLayerByName("Water"), 4);
        EXPECT_EQ(FindLayerByName("Board"), -1);
        ASSERT_EQ(tagManager->GetSortingLayers().size(), 1u);
        EXPECT_EQ(tagManager->GetSortingLayers()[0].name, "Default");
        EXPECT_EQ(tagManager->GetDefaultLayerPosition(), 0);
    }
}

TEST_F(TagManagerTest, TypeTreeNamesEveryField)
{
    TypeTree tree;
    GenerateTypeTree(*tagManager, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TagManager");
    ASSERT_EQ(tree.m_Children.size(), 34u);
    auto child = tree.m_Children.begin();
    EXPECT_EQ(child->m_Name, "tags");
    EXPECT_EQ(child->m_Type, "vector");
    EXPECT_EQ(child->m_MetaFlags & 0x800u, 0x800u);
    const TypeTree* tagElement = TypeTree::FindNodeByPath(*child, "Array.data");
    ASSERT_NE(tagElement, nullptr);
    EXPECT_EQ(tagElement->m_Type, "string");
    const TypeTree* chars = TypeTree::FindNodeByPath(*child, "Array.data.Array.data");
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars->m_Type, "char");
    ++child;
    for (int32_t layer = 0; layer < kLayerCount; ++layer, ++child)
    {
        const std::string name = (layer < 8 ? "Builtin Layer " : "User Layer ") + std::to_string(layer);
        EXPECT_EQ(child->m_Name, name.c_str());
        EXPECT_EQ(child->m_Type, "string");
        EXPECT_EQ(child->m_MetaFlags & 0x10u, layer < 8 ? 0x10u : 0u) << layer;
        EXPECT_NE(child->m_MetaFlags & uint32_t(kMetaAlignAfter), 0u) << layer;
    }
    EXPECT_EQ(child->m_Name, "m_SortingLayers");
    EXPECT_EQ(child->m_Type, "vector");
    const TypeTree* entry = TypeTree::FindNodeByPath(*child, "Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Type, "SortingLayerEntry");
    ASSERT_EQ(entry->m_Children.size(), 3u);
    const char* const kEntryFields[][2] = {{"name", "string"}, {"userID", "unsigned int"}, {"uniqueID", "unsigned int"}};
    auto field = entry->m_Children.begin();
    for (const auto& expected : kEntryFields)
    {
        EXPECT_EQ(field->m_Name, expected[0]);
        EXPECT_EQ(field->m_Type, expected[1]);
        ++field;
    }
    EXPECT_EQ(entry->m_Children.back().m_ByteSize, 4);
    EXPECT_NE(entry->m_Children.back().m_MetaFlags & uint32_t(kMetaAlignAfter), 0u);
}

TEST(TagRegistry, TagManagerMadeFromCodeLeavesTheRegistryEmpty)
{
    CleanupTagRegistry();
    InitializeTagRegistry();
    EXPECT_EQ(FindTagByName("Untagged"), -1);
    EXPECT_EQ(FindLayerByName("Default"), -1);
    EXPECT_EQ(GetLayerName(0), "");
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(FindTagByName("Untagged"), 0);
}
