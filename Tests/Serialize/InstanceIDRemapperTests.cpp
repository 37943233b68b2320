#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/InstanceIDRemapper.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
std::vector<int32_t> ToVector(const DynamicArray<int32_t>& array)
{
    return std::vector<int32_t>(array.begin(), array.end());
}

SerializedObjectIdentifier Local(InstanceIDRemapper& remapper, int32_t instanceID)
{
    SerializedObjectIdentifier identifier;
    EXPECT_TRUE(remapper.InstanceIDToLocal(instanceID, identifier)) << instanceID;
    return identifier;
}

bool IsMapped(const InstanceIDRemapper& remapper, int32_t instanceID)
{
    SerializedObjectIdentifier identifier{7, 7};
    const bool mapped = remapper.InstanceIDToLocal(instanceID, identifier);
    if (!mapped)
    {
        EXPECT_EQ(identifier, (SerializedObjectIdentifier{-1, 0}));
    }
    return mapped;
}

// Three pairs mapped in the order the examples use.
class Remapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Remapper.LocalToInstanceID(0, 1), 2);
        ASSERT_EQ(m_Remapper.LocalToInstanceID(0, 2), 4);
        ASSERT_EQ(m_Remapper.LocalToInstanceID(1, 1), 6);
    }

    InstanceIDRemapper m_Remapper;
};
} // namespace

TEST_F(Remapper, GivesEvenIDsOnFirstRequestAndKeepsThem)
{
    EXPECT_EQ(m_Remapper.LocalToInstanceID(0, 1), 2);
    EXPECT_EQ(m_Remapper.LocalToInstanceID(1, 1), 6);
    EXPECT_EQ(m_Remapper.LocalToInstanceID(-1, 5), 0);
    EXPECT_EQ(m_Remapper.GetHighestMappedInstanceID(), 6);
    EXPECT_EQ(Local(m_Remapper, 4), (SerializedObjectIdentifier{0, 2}));
    EXPECT_EQ(Local(m_Remapper, 6), (SerializedObjectIdentifier{1, 1}));
    for (const int32_t unknown : {5, -2, 0, 8})
        EXPECT_FALSE(IsMapped(m_Remapper, unknown)) << unknown;
}

TEST_F(Remapper, RemovingAFileForgetsItsPairsAndNeverReusesTheirIDs)
{
    DynamicArray<int32_t> removed;
    m_Remapper.RemoveFile(0, removed);
    EXPECT_EQ(ToVector(removed), (std::vector<int32_t>{2, 4}));
    EXPECT_FALSE(IsMapped(m_Remapper, 2));
    EXPECT_EQ(m_Remapper.LocalToInstanceID(1, 1), 6);
    EXPECT_EQ(m_Remapper.LocalToInstanceID(0, 1), 8);
    EXPECT_EQ(m_Remapper.GetMappedCount(), 2u);

    DynamicArray<int32_t> none;
    m_Remapper.RemoveFile(5, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(Remapper, RemovingOneIDForgetsOnlyThatPair)
{
    m_Remapper.RemoveInstanceID(4);
    m_Remapper.RemoveInstanceID(12345);
    EXPECT_FALSE(IsMapped(m_Remapper, 4));
    EXPECT_TRUE(IsMapped(m_Remapper, 2));
    EXPECT_EQ(m_Remapper.LocalToInstanceID(0, 2), 8);
}

TEST_F(Remapper, ReportsWhichIDsOfAFileAreInMemory)
{
    Object* loaded = ConstructEngineObject<EditorExtension>(kMemBaseObject, ObjectCreationMode::Default);
    loaded->SetInstanceID(4);
    RegisterObject(loaded);
    InstanceIDSet inMemory;
    m_Remapper.GetLoadedInstanceIDsOfFile(0, inMemory);
    EXPECT_EQ(inMemory, (InstanceIDSet{4}));
    DeleteObject(loaded);
}

TEST_F(Remapper, PreallocatedRangeMapsWithoutEntriesUntilCleared)
{
    // Highest is 6; a file whose largest local ID is 10 gets 8..28.
    ASSERT_TRUE(m_Remapper.SetPreallocatedRange(3, 10));
    EXPECT_EQ(m_Remapper.GetPreallocatedFirstID(), 8);
    EXPECT_EQ(m_Remapper.GetHighestMappedInstanceID(), 28);
    EXPECT_EQ(m_Remapper.LocalToInstanceID(3, 7), 22);
    EXPECT_EQ(Local(m_Remapper, 22), (SerializedObjectIdentifier{3, 7}));
    EXPECT_EQ(m_Remapper.GetMappedCount(), 3u);
    // Other files still map as before, after the range.
    EXPECT_EQ(m_Remapper.LocalToInstanceID(0, 9), 30);

    m_Remapper.ClearPreallocatedRange();
    EXPECT_FALSE(IsMapped(m_Remapper, 22));
    EXPECT_EQ(m_Remapper.GetPreallocatedFileIndex(), -1);
}

TEST(RemapperPreallocation, LoadedLevelObjectsGetTheirRangeIDs)
{
    InstanceIDRemapper remapper;
    for (int32_t local = 1; local <= 24; ++local)
        remapper.LocalToInstanceID(0, local);
    ASSERT_EQ(remapper.GetHighestMappedInstanceID(), 48);
    ASSERT_TRUE(remapper.SetPreallocatedRange(1, 5));
    std::vector<int32_t> ids;
    for (const int32_t local : {1, 2, 5})
        ids.push_back(remapper.PreallocatedInstanceID(local));
    EXPECT_EQ(ids, (std::vector<int32_t>{52, 54, 60}));
    EXPECT_EQ(remapper.GetHighestMappedInstanceID(), 60);
    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(IsMapped(remapper, 52));
}

TEST(RemapperPreallocation, LocalIDsOutsideTheRangeAreRefusedAsCorrupted)
{
    InstanceIDRemapper remapper;
    for (int32_t local = 1; local <= 50; ++local)
        remapper.LocalToInstanceID(0, local);
    ASSERT_TRUE(remapper.SetPreallocatedRange(2, 4));
    ConsoleCapture capture;
    // -1 would give 100, the ID of (0, 50); 5 would give the next ID handed out later.
    for (const int32_t local : {-1, -50, 5, INT_MAX, INT_MIN})
        EXPECT_EQ(remapper.LocalToInstanceID(2, local), 0) << local;
    EXPECT_TRUE(capture.Contains("The file is corrupted"));
    EXPECT_EQ(remapper.LocalToInstanceID(2, 4), 110);
    EXPECT_EQ(remapper.LocalToInstanceID(0, 51), 112);
}

TEST(RemapperPreallocation, ARangeThatWouldPassThirtyTwoBitsIsRefused)
{
    InstanceIDRemapper remapper;
    remapper.LocalToInstanceID(0, 1);
    ConsoleCapture capture;
    EXPECT_FALSE(remapper.SetPreallocatedRange(1, INT_MAX / 2));
    EXPECT_TRUE(capture.Contains("The file is corrupted"));
    EXPECT_EQ(remapper.GetPreallocatedFileIndex(), -1);
    EXPECT_EQ(remapper.GetHighestMappedInstanceID(), 2);
    EXPECT_EQ(remapper.LocalToInstanceID(1, 3), 4);

    // The largest range that still fits is taken, and then nothing more can be mapped.
    ASSERT_TRUE(remapper.SetPreallocatedRange(2, (INT_MAX - 6) / 2));
    EXPECT_EQ(remapper.GetPreallocatedLastID(), INT_MAX - 1);
    remapper.ClearPreallocatedRange();
    EXPECT_EQ(remapper.LocalToInstanceID(3, 1), 0);
    EXPECT_EQ(remapper.GetHighestMappedInstanceID(), INT_MAX - 1);
}

TEST(RemapperReserve, MovesLoadedAndCreatedIDsPastTheStartupRange)
{
    InstanceIDRemapper remapper;
    for (int32_t local = 1; local <= 24; ++local)
        remapper.LocalToInstanceID(0, local);
    remapper.ReserveLowInstanceIDs();
    EXPECT_EQ(remapper.LocalToInstanceID(0, 25), 10002);

    Object* created = ConstructEngineObject<EditorExtension>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(created);
    EXPECT_LE(created->GetInstanceID(), -10002);
    DeleteObject(created);

    InstanceIDRemapper high;
    ASSERT_TRUE(high.SetPreallocatedRange(0, 9999));
    high.ClearPreallocatedRange();
    ASSERT_EQ(high.GetHighestMappedInstanceID(), 20000);
    high.ReserveLowInstanceIDs();
    EXPECT_EQ(high.LocalToInstanceID(1, 1), 20002);
}
