#include "Kits/Occlusion/OcclusionData.h"
#include "Kits/Occlusion/OcclusionDataWriter.h"
#include "Kits/Occlusion/OcclusionQuery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace occlusion_kit_tests
{
using namespace occlusion;

Box MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return Box{{x0, y0, z0}, {x1, y1, z1}};
}

// Two rooms along z joined by one gate: room 0 from z 0 to 10, room 1 from 10 to 20. Objects:
// 0 in room 0, 1 in room 1, 2 outside both, 3 in room 1 but outside the camera's box.
std::vector<uint8_t> TwoRooms()
{
    DataWriter writer;
    writer.AddArea(MakeBox(-10, -10, 0, 10, 10, 10));
    writer.AddArea(MakeBox(-10, -10, 10, 10, 10, 20));
    writer.AddObject(MakeBox(-1, -1, 4, 1, 1, 6), 100);
    writer.AddObject(MakeBox(-1, -1, 14, 1, 1, 16), 101);
    writer.AddObject(MakeBox(-1, -1, 40, 1, 1, 42), 102);
    writer.AddObject(MakeBox(-1, 8.5f, 14, 1, 9.5f, 16), 103);
    writer.AddGate(MakeBox(-2, -2, 9.5f, 2, 2, 10.5f), 0, 1, 104);
    return writer.Write();
}

struct DataDeleter
{
    void operator()(const Data* data) const { ReleaseData(data); }
};
using DataPtr = std::unique_ptr<const Data, DataDeleter>;

// A camera at (0, 0, 5) whose clip space is the box from -50 to 50 on every axis but y, which
// stops at 8.
CameraDescriptor BoxCamera()
{
    float worldToClip[16] = {};
    worldToClip[0] = 1.0f / 50.0f;
    worldToClip[5] = 1.0f / 8.0f;
    worldToClip[10] = 1.0f / 50.0f;
    worldToClip[15] = 1.0f;
    const float position[3] = {0.0f, 0.0f, 5.0f};
    CameraDescriptor camera;
    camera.Init();
    camera.SetCamera(worldToClip, position, 0, 0);
    return camera;
}

// A query over data with its block, gate states, record and buffer, as the engine lays them out.
struct QuerySetup
{
    explicit QuerySetup(const Data* data)
        : block(new std::max_align_t[kQueryBlockSize / sizeof(std::max_align_t)]),
          buffer(new std::max_align_t[kOcclusionBufferSize / sizeof(std::max_align_t)]),
          query(Query::Construct(block.get(), kQueryBlockSize, data)),
          gates((GetGateStateSize(data) + 3) / 4, 0u), objectStorage(16), areaStorage(query->GetAreaListLength())
    {
        objects.Bind(objectStorage.data(), static_cast<int32_t>(objectStorage.size()));
        areas.Bind(areaStorage.data(), static_cast<int32_t>(areaStorage.size()));
        visibility = std::make_unique<Visibility>(&objects, buffer.get(), kOcclusionBufferSize);
        visibility->SetAreaList(&areas);
        query->SetGateStates(gates.data());
    }
    ~QuerySetup() { Query::Destroy(query); }
    std::vector<int32_t> Visible()
    {
        EXPECT_EQ(query->QueryVisibility(2, *visibility, BoxCamera()), kQueryStatusOK);
        return std::vector<int32_t>(objects.indices, objects.indices + objects.size);
    }

    std::unique_ptr<std::max_align_t[]> block;
    std::unique_ptr<std::max_align_t[]> buffer;
    Query* query;
    std::vector<uint32_t> gates;
    std::vector<int32_t> objectStorage;
    std::vector<int32_t> areaStorage;
    IndexList objects;
    IndexList areas;
    std::unique_ptr<Visibility> visibility;
};

TEST(OcclusionData, WrittenBlocksLoadWithTheirTablesAndTheSameBytes)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    ASSERT_EQ(GetStatus(data.get()), kStatusUsable);
    EXPECT_EQ(GetObjectCount(data.get()), 4);
    EXPECT_EQ(GetGateCount(data.get()), 1);
    EXPECT_EQ(GetAreaCount(data.get()), 2);
    EXPECT_EQ(GetObjectUserIndex(data.get(), 1), 101);
    EXPECT_EQ(GetObjectUserIndex(data.get(), 4), -1);
    EXPECT_EQ(GetGateUserIndex(data.get(), 0), 104);
    EXPECT_EQ(GetObjects(data.get())[2].area, kOutside);
    EXPECT_EQ(GetObjects(data.get())[3].area, 1);
    ASSERT_EQ(GetByteSize(data.get()), bytes.size());
    EXPECT_EQ(std::memcmp(GetBytes(data.get()), bytes.data(), bytes.size()), 0);
    EXPECT_EQ(LoadData(bytes.data(), 0), nullptr);
    EXPECT_EQ(GetStatus(nullptr), kStatusNoData);
}

TEST(OcclusionData, TheWriterNeverListsAUserIndexTwice)
{
    DataWriter writer;
    EXPECT_EQ(writer.AddObject(MakeBox(0, 0, 0, 1, 1, 1), 7), 0);
    EXPECT_EQ(writer.AddObject(MakeBox(5, 5, 5, 6, 6, 6), 8), 1);
    EXPECT_EQ(writer.AddObject(MakeBox(9, 9, 9, 9, 9, 9), 7), 0);
    const std::vector<uint8_t> bytes = writer.Write();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    EXPECT_EQ(GetObjectCount(data.get()), 2);
}

TEST(OcclusionData, DamagedBlocksAreUnusableAndNeverReadPastTheirEnd)
{
    const std::vector<uint8_t> good = TwoRooms();
    auto patchWord = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    const size_t objects = sizeof(DataHeader);
    const size_t gates = objects + 4 * sizeof(ObjectRecord);
    struct Row
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t status;
    };
    const Row rows[] = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), kStatusBadHeader},
        {"wrong magic", patchWord(0, 0x12345678u), kStatusBadHeader},
        {"wrong version", patchWord(4, 2), kStatusBadVersion},
        {"size not the block's", patchWord(8, static_cast<uint32_t>(good.size() + 4)), kStatusBadLayout},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 4), kStatusBadLayout},
        {"object count past the end", patchWord(12, 0x10000000u), kStatusBadLayout},
        {"object table misaligned", patchWord(16, sizeof(DataHeader) + 2), kStatusBadLayout},
        {"gate table inside the header", patchWord(24, 8), kStatusBadLayout},
        {"area table past the end", patchWord(32, static_cast<uint32_t>(good.size())), kStatusBadLayout},
        {"too many areas", patchWord(28, kMaxAreas + 1), kStatusBadLayout},
        {"object in a missing area", patchWord(objects + 28, 2), kStatusBadIndex},
        {"gate to a missing area", patchWord(gates + 28, 0x7FFFFFFFu), kStatusBadIndex},
        {"gate to a negative area", patchWord(gates + 24, static_cast<uint32_t>(-2)), kStatusBadIndex},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A copy of exactly the block's length, so that a read past it is a fault.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[row.bytes.size()]);
        std::memcpy(exact.get(), row.bytes.data(), row.bytes.size());
        DataPtr data(LoadData(exact.get(), row.bytes.size()));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(GetStatus(data.get()), row.status);
        EXPECT_EQ(GetObjectCount(data.get()), 0);
        EXPECT_EQ(GetGateCount(data.get()), 0);
        EXPECT_EQ(GetObjectUserIndex(data.get(), 0), -1);
        EXPECT_EQ(GetByteSize(data.get()), row.bytes.size());
        QuerySetup setup(data.get());
        EXPECT_EQ(setup.query->QueryVisibility(2, *setup.visibility, BoxCamera()), kQueryStatusUnavailable);
    }
}

TEST(OcclusionQuery, ObjectsBehindAClosedGateAreHiddenUntilItOpens)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    QuerySetup setup(data.get());
    EXPECT_EQ(GetGateStateSize(data.get()), 4u);
    EXPECT_EQ(setup.Visible(), std::vector<int32_t>({0}));
    EXPECT_EQ(std::vector<int32_t>(setup.areas.indices, setup.areas.indices + setup.areas.size),
              std::vector<int32_t>({0}));
    SetGateState(setup.gates.data(), 0, true);
    EXPECT_TRUE(IsGateOpen(setup.gates.data(), 0));
    // Object 3 is in the open room but above the camera's planes; object 2 is outside, which
    // no gate joins.
    EXPECT_EQ(setup.Visible(), std::vector<int32_t>({0, 1}));
    // Without gate states every gate is open.
    setup.query->SetGateStates(nullptr);
    EXPECT_EQ(setup.Visible(), std::vector<int32_t>({0, 1}));
}

TEST(OcclusionQuery, TheBufferHidesBoxesOutsideThePlanesOrWhollyInAHiddenArea)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    QuerySetup setup(data.get());
    const OcclusionBuffer& buffer = *setup.visibility->GetBuffer();
    const float anyMin[3] = {-1, -1, 0}, anyMax[3] = {1, 1, 1};
    EXPECT_TRUE(buffer.IsBoxVisible(anyMin, anyMax, 0)); // no query yet: nothing is hidden
    setup.Visible();
    struct Row
    {
        const char* what;
        Box box;
        bool visibleClosed;
        bool visibleOpen;
    };
    const Row rows[] = {
        {"in the camera's room", MakeBox(-1, -1, 2, 1, 1, 3), true, true},
        {"in the room behind the gate", MakeBox(-1, -1, 12, 1, 1, 13), false, true},
        {"across both rooms", MakeBox(-1, -1, 8, 1, 1, 12), true, true},
        {"outside every area", MakeBox(30, 0, 0, 31, 1, 1), true, true},
        {"outside the planes", MakeBox(60, 0, 0, 61, 1, 1), false, false},
    };
    for (bool open : {false, true})
    {
        SetGateState(setup.gates.data(), 0, open);
        setup.Visible();
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.what) + (open ? ", open" : ", closed"));
            EXPECT_EQ(buffer.IsBoxVisible(row.box.min, row.box.max, 0), open ? row.visibleOpen : row.visibleClosed);
        }
    }
    // Spheres: (0, 0, 2) r 1 in the camera's room, (0, 0, 15) r 1 behind the gate, closed now.
    SetGateState(setup.gates.data(), 0, false);
    setup.Visible();
    const float spheres[] = {0, 0, 15, 1, 0, 0, 2, 1, 60, 0, 0, 1};
    int32_t indices[] = {0, 1, 2};
    int32_t count = 3;
    buffer.CullSpheres(spheres, indices, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(indices[0], 1);
}

TEST(OcclusionQuery, TheTestHookAndMissingDataAnswerStatusFive)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    QuerySetup setup(data.get());
    SetQueryUnavailableForTesting(true);
    EXPECT_EQ(setup.query->QueryVisibility(2, *setup.visibility, BoxCamera()), kQueryStatusUnavailable);
    SetQueryUnavailableForTesting(false);
    EXPECT_EQ(setup.query->QueryVisibility(2, *setup.visibility, BoxCamera()), kQueryStatusOK);
    QuerySetup none(nullptr);
    EXPECT_EQ(none.query->QueryVisibility(2, *none.visibility, BoxCamera()), kQueryStatusUnavailable);
    EXPECT_EQ(Query::Construct(setup.block.get(), kQueryBlockSize - 1, data.get()), nullptr);
}

TEST(OcclusionQuery, ExtraPlanesClipBeyondTheFrustum)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    QuerySetup setup(data.get());
    SetGateState(setup.gates.data(), 0, true);
    float worldToClip[16] = {};
    worldToClip[0] = worldToClip[10] = 1.0f / 50.0f;
    worldToClip[5] = 1.0f / 8.0f;
    worldToClip[15] = 1.0f;
    const float position[3] = {0.0f, 0.0f, 5.0f};
    // Keep z below 10.
    const float extra[1][4] = {{0.0f, 0.0f, -1.0f, 10.0f}};
    CameraDescriptor camera;
    camera.Init();
    camera.SetExtraPlanes(extra, 1);
    camera.SetCamera(worldToClip, position, 0, 0);
    EXPECT_EQ(camera.planeCount, 7);
    ASSERT_EQ(setup.query->QueryVisibility(2, *setup.visibility, camera), kQueryStatusOK);
    EXPECT_EQ(std::vector<int32_t>(setup.objects.indices, setup.objects.indices + setup.objects.size),
              std::vector<int32_t>({0}));
}

TEST(OcclusionQuery, ShadowCastersAreTheReachedObjectsAndTheBoxesNoHiddenAreaHolds)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    DataPtr data(LoadData(bytes.data(), bytes.size()));
    QuerySetup setup(data.get());
    setup.Visible();
    std::vector<uint8_t> work(kShadowWorkAreaSize);
    const Box dynamicBoxes[] = {MakeBox(-1, -1, 2, 1, 1, 3), MakeBox(-1, -1, 12, 1, 1, 13), MakeBox(60, 0, 0, 61, 1, 1)};
    const int32_t visibleDynamic[] = {0};
    int32_t staticStorage[8];
    int32_t dynamicStorage[8];
    IndexList staticCasters;
    staticCasters.Bind(staticStorage, 8);
    IndexList dynamicCasters;
    dynamicCasters.Bind(dynamicStorage, 8);
    const float towardsLight[3] = {0.0f, 1.0f, 0.0f};
    ASSERT_EQ(QueryShadowCasters(work.data(), work.size(), data.get(), *setup.visibility, towardsLight, dynamicBoxes,
                                 3, visibleDynamic, 1, staticCasters, dynamicCasters),
              kQueryStatusOK);
    EXPECT_EQ(std::vector<int32_t>(staticStorage, staticStorage + staticCasters.size), std::vector<int32_t>({0}));
    EXPECT_EQ(std::vector<int32_t>(dynamicStorage, dynamicStorage + dynamicCasters.size), std::vector<int32_t>({0, 2}));
    EXPECT_EQ(QueryShadowCasters(work.data(), work.size() - 1, data.get(), *setup.visibility, towardsLight,
                                 dynamicBoxes, 3, visibleDynamic, 1, staticCasters, dynamicCasters),
              kQueryStatusBadArgument);
}
} // namespace occlusion_kit_tests
