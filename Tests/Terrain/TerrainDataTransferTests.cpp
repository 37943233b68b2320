// The terrain data's serialized layout: a full asset written, read and written again gives the
// same bytes and fields; the type tree marks versions, float members, alignment and the one
// unprefixed name; the reference walk visits the references in layout order with the sections'
// flags; damaged counts read as empty lists, and a heightmap whose sizes do not fit is dropped with
// an error naming the asset.
#include "Modules/Terrain/TerrainClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The splat textures as bare instance IDs: written and read as they are.
const TerrainSplatTextures kTextures = {PPtr<Texture2D>(11), PPtr<Texture2D>(13), PPtr<Texture2D>(15)};

TerrainData* MakeFullTerrain(MadeObjects& made, int32_t levels = 1)
{
    auto* terrain = made.Make<TerrainData>();
    terrain->SetName("Round Trip");
    TerrainAssetOptions options;
    options.levels = levels;
    options.detailsAndTrees = true;
    FillTerrainData(*terrain, options, kTextures);
    terrain->GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(51));
    return terrain;
}

const TypeTree& Child(const TypeTree& node, const char* path)
{
    const TypeTree* found = TypeTree::FindNodeByPath(node, path);
    EXPECT_NE(found, nullptr) << path;
    static const TypeTree kMissing;
    return found != nullptr ? *found : kMissing;
}

class RecordingFunctor final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back({instanceID, metaFlags});
        return instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
};
} // namespace

TEST(TerrainDataTransfer, AFullAssetRoundTripsAndWritesTheSameBytesAgain)
{
    MadeObjects made;
    TerrainData* original = MakeFullTerrain(made);
    ASSERT_EQ(original->GetHeightmap().GetWidth(), 33);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*original);
    auto* copy = made.Make<TerrainData>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);

    EXPECT_EQ(copy->GetName(), "Round Trip");
    const Heightmap& heightmap = copy->GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), 33);
    EXPECT_EQ(heightmap.GetLength(), 33);
    EXPECT_EQ(heightmap.GetLevels(), 1);
    EXPECT_EQ(heightmap.GetScale(), original->GetHeightmap().GetScale());
    EXPECT_EQ(heightmap.GetDefaultPhysicMaterial().GetInstanceID(), 51);
    ASSERT_EQ(heightmap.GetRawHeights().size(), 33u * 33u);
    EXPECT_EQ(heightmap.GetRawHeights()[500], original->GetHeightmap().GetRawHeights()[500]);
    EXPECT_EQ(heightmap.GetPrecomputedErrors().size(), 5u);
    EXPECT_EQ(heightmap.GetMaximumHeightError(0, 0, 1), original->GetHeightmap().GetMaximumHeightError(0, 0, 1));

    const SplatDatabase& splats = copy->GetSplatDatabase();
    ASSERT_EQ(splats.GetSplatPrototypes().size(), 2u);
    EXPECT_EQ(splats.GetSplatPrototypes()[1].texture.GetInstanceID(), 13);
    EXPECT_EQ(splats.GetSplatPrototypes()[1].tileOffset, Vector2f(3.0f, 1.0f));
    EXPECT_EQ(splats.GetAlphamapResolution(), 32);
    EXPECT_EQ(splats.GetBaseMapResolution(), 64);

    const DetailDatabase& details = copy->GetDetailDatabase();
    EXPECT_TRUE(details.ArePrototypesDirty());
    ASSERT_EQ(details.GetDetailPrototypes().size(), 2u);
    EXPECT_EQ(details.GetDetailPrototypes()[1].healthyColor, ColorRGBAf(0.55f, 0.52f, 0.5f, 1.0f));
    EXPECT_EQ(details.GetDetailPrototypes()[1].renderMode, 1);
    ASSERT_EQ(details.GetPatches().size(), 4u);
    EXPECT_EQ(details.GetPatches()[0].layerIndices, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(details.GetPatches()[3].numberOfObjects, original->GetDetailDatabase().GetPatches()[3].numberOfObjects);
    EXPECT_EQ(details.GetWavingGrassTint(), ColorRGBAf(0.6f, 0.7f, 0.4f, 0.0f));

    const TreeDatabase& trees = copy->GetTreeDatabase();
    ASSERT_EQ(trees.GetInstances().size(), 6u);
    EXPECT_EQ(trees.GetInstances()[2].color, ColorRGBA(218, 230, 210, 255));
    EXPECT_EQ(trees.GetInstances()[3].index, 1);
    ASSERT_EQ(trees.GetTreePrototypes().size(), 2u);
    EXPECT_EQ(trees.GetTreePrototypes()[1].bendFactor, 2.5f);
}

TEST(TerrainDataTransfer, TheTypeTreeMarksVersionsFloatMembersAlignmentAndTheUnprefixedTint)
{
    MadeObjects made;
    TerrainData* terrain = MakeFullTerrain(made);
    TypeTree tree;
    GenerateTypeTree(*terrain, tree, 0);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "TerrainData");
    for (const char* section : {"m_SplatDatabase", "m_DetailDatabase", "m_Heightmap"})
        EXPECT_EQ(Child(tree, section).m_MetaFlags & 0x1u, 0x1u) << section;

    const TypeTree& prototype = Child(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data");
    EXPECT_EQ(std::string(prototype.m_Type.c_str()), "DetailPrototype");
    EXPECT_EQ(prototype.m_Version, 2);
    const TypeTree& healthy = Child(prototype, "healthyColor");
    EXPECT_EQ(healthy.m_MetaFlags & kMetaFloatMembers, kMetaFloatMembers);
    ASSERT_EQ(healthy.m_Children.size(), 4u);
    for (const TypeTree& channel : healthy.m_Children)
        EXPECT_EQ(channel.m_MetaFlags & 0x1u, 0x1u) << channel.m_Name.c_str();

    const TypeTree& color = Child(tree, "m_DetailDatabase.m_TreeInstances.Array.data.color");
    EXPECT_EQ(color.m_Version, 2);
    ASSERT_EQ(color.m_Children.size(), 1u);
    EXPECT_EQ(std::string(color.m_Children.front().m_Name.c_str()), "rgba");
    EXPECT_EQ(std::string(color.m_Children.front().m_Type.c_str()), "unsigned int");
    EXPECT_EQ(color.m_Children.front().m_MetaFlags & 0x1u, 0x1u);

    for (const char* vector : {"m_Heightmap.m_Scale", "m_DetailDatabase.m_TreeInstances.Array.data.position",
                               "m_SplatDatabase.m_Splats.Array.data.tileSize"})
        EXPECT_EQ(Child(tree, vector).m_MetaFlags & kMetaFloatMembers, kMetaFloatMembers) << vector;
    for (const char* aligned : {"m_Heightmap.m_Heights", "m_DetailDatabase.m_Patches.Array.data.layerIndices",
                                "m_DetailDatabase.m_Patches.Array.data.numberOfObjects"})
        EXPECT_EQ(Child(tree, aligned).m_MetaFlags & kMetaAlignAfter, kMetaAlignAfter) << aligned;
    EXPECT_EQ(Child(tree, "m_DetailDatabase.WavingGrassTint").m_MetaFlags & kMetaFloatMembers, kMetaFloatMembers);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree, "m_DetailDatabase.m_WavingGrassTint"), nullptr);
}

TEST(TerrainDataTransfer, TheReferenceWalkVisitsEveryReferenceInLayoutOrderWithTheSectionsFlags)
{
    MadeObjects made;
    TerrainData* terrain = MakeFullTerrain(made);
    SplatDatabase& splats = terrain->GetSplatDatabase();
    splats.GetSplatPrototypes()[0].normalMap = PPtr<Texture2D>(12);
    splats.GetSplatPrototypes()[1].normalMap = PPtr<Texture2D>(14);
    std::vector<DetailPrototype>& prototypes = terrain->GetDetailDatabase().GetDetailPrototypes();
    prototypes[0].prototype = PPtr<GameObject>(21);
    prototypes[0].prototypeTexture = PPtr<Texture2D>(22);
    prototypes[1].prototype = PPtr<GameObject>(23);
    prototypes[1].prototypeTexture = PPtr<Texture2D>(24);
    terrain->GetTreeDatabase().GetTreePrototypes()[0].prefab = PPtr<GameObject>(31);
    terrain->GetTreeDatabase().GetTreePrototypes()[1].prefab = PPtr<GameObject>(32);
    terrain->GetDetailDatabase().GetPreloadTextureAtlasData() = {PPtr<Texture2D>(41)};

    RecordingFunctor functor;
    PPtrRemapper remapper(0, false, functor);
    terrain->VirtualTransferRemap(remapper);
    std::vector<int32_t> order;
    for (const auto& [instanceID, flags] : functor.seen)
    {
        order.push_back(instanceID);
        EXPECT_EQ(flags & 0x1u, 0x1u) << instanceID;
    }
    EXPECT_EQ(order, (std::vector<int32_t>{11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 32, 41, 51}));
}

TEST(TerrainDataTransfer, DamagedCountsReadAsEmptyListsAndUnfitSizesDropTheHeightmapWithItsError)
{
    MadeObjects made;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*MakeFullTerrain(made));
    // The heightmap closes the object: width, length, levels, then the three scale floats.
    const size_t width = bytes.size() - 24;
    const size_t levels = bytes.size() - 16;
    struct Case
    {
        const char* name;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {{"a width that is not the length", width, 35},
                          {"levels that do not give the width", levels, 2},
                          {"a negative level count", levels, -1},
                          {"levels far past any file", levels, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.at, &c.value, sizeof(c.value));
        auto* terrain = made.Make<TerrainData>();
        terrain->SetName("Damaged");
        ConsoleCapture capture;
        ReadObjectBytes(*terrain, damaged);
        EXPECT_TRUE(capture.Contains("The heightmap of terrain data 'Round Trip' does not fit its sizes"));
        const Heightmap& heightmap = terrain->GetHeightmap();
        EXPECT_FALSE(heightmap.HasSamples());
        EXPECT_EQ(heightmap.GetPatchCount(), 0);
        EXPECT_EQ(heightmap.GetHeight(3, 4), 0.0f);
        EXPECT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
        EXPECT_EQ(heightmap.GetMaximumHeightError(0, 0, 0), 0.0f);
        EXPECT_EQ(heightmap.GetPatchBounds(0, 0, 0).m_Extent, Vector3f(0.0f, 0.0f, 0.0f));
        // The splats before the heightmap were read as they were.
        EXPECT_EQ(terrain->GetSplatDatabase().GetSplatPrototypes().size(), 2u);
    }

    // A count far past the bytes (the splat list's, the first word after the name).
    std::vector<uint8_t> damaged = bytes;
    const uint32_t huge = 0x40000000u;
    const size_t nameEnd = 4 + ((std::strlen("Round Trip") + 3) & ~size_t(3));
    std::memcpy(damaged.data() + nameEnd, &huge, sizeof(huge));
    auto* terrain = made.Make<TerrainData>();
    ReadObjectBytes(*terrain, damaged);
    EXPECT_TRUE(terrain->GetSplatDatabase().GetSplatPrototypes().empty());

    // Cut short: what was not there reads as empty, nothing past the end.
    auto* cut = made.Make<TerrainData>();
    EXPECT_LE(ReadObjectBytes(*cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 3)),
              bytes.size() / 3 + 4);
    EXPECT_FALSE(cut->GetHeightmap().HasSamples());

    // A fresh terrain data has no heightmap and reads back without a word.
    auto* fresh = made.Make<TerrainData>();
    auto* freshCopy = made.Make<TerrainData>();
    ConsoleCapture quiet;
    ReadObjectBytes(*freshCopy, WriteObjectBytes(*fresh));
    EXPECT_FALSE(quiet.Contains("does not fit"));
}
