#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
template <class T>
std::vector<T> Contents(const DynamicArray<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

TEST(DynamicArray, AppendSlotDoublesFromOne)
{
    DynamicArray<int32_t> array(kMemUtility);
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        *array.AppendSlot() = i;
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The storage is taken under the array's own label.
    EXPECT_EQ(GetMemoryHub().FindOwner(array.data()), GetMemoryHub().AllocatorForLabel(kMemUtility));
}

TEST(DynamicArray, AttachedStorageIsCopiedOnGrowthAndNeverFreed)
{
    int32_t outside[3] = {10, 20, 30};
    DynamicArray<int32_t> array(kMemUtility);
    array.AttachExternal(outside, outside + 3);
    EXPECT_FALSE(array.OwnsStorage());
    EXPECT_EQ(array.capacity(), 3u);
    EXPECT_EQ(array.data(), outside);

    *array.AppendSlot() = 40;
    EXPECT_TRUE(array.OwnsStorage());
    EXPECT_NE(array.data(), outside);
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(outside[0], 10);
    EXPECT_EQ(outside[2], 30);
}

TEST(DynamicArray, ClearLeavesAttachedStorageAlone)
{
    int64_t outside[2] = {1, 2};
    DynamicArray<int64_t> array;
    array.AttachExternal(outside, outside + 2);
    array.Clear();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(outside[1], 2);
}

TEST(DynamicArray, ResizeWithValueGrowsByDoublingWhenAsked)
{
    DynamicArray<int32_t> array;
    array.ResizeWithValue(5, 1, false);
    EXPECT_EQ(array.capacity(), 5u);
    array.ResizeWithValue(7, 9, true);
    EXPECT_EQ(array.capacity(), 10u);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{1, 1, 1, 1, 1, 9, 9}));
    array.ResizeWithValue(25, 3, true);
    EXPECT_EQ(array.capacity(), 25u) << "beyond twice the capacity the exact count is reserved";
    array.ResizeWithValue(2, 0, true);
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array.capacity(), 25u) << "shrinking only lowers the size";
}

TEST(DynamicArray, InsertRangeOpensAGap)
{
    DynamicArray<char> array;
    const char start[] = {'a', 'b', 'c'};
    array.AssignRange(start, start + 3);
    const char inserted[] = {'x', 'y'};
    char* first = array.InsertRange(array.begin() + 1, inserted, inserted + 2);
    EXPECT_EQ(first, array.begin() + 1);
    EXPECT_EQ(Contents(array), (std::vector<char>{'a', 'x', 'y', 'b', 'c'}));
    array.InsertRange(array.end(), inserted, inserted + 1);
    array.InsertRange(array.begin(), inserted + 1, inserted + 2);
    EXPECT_EQ(Contents(array), (std::vector<char>{'y', 'a', 'x', 'y', 'b', 'c', 'x'}));
}

struct Vector3Record
{
    float x, y, z;
};

TEST(DynamicArray, AssignRangeCopiesRecords)
{
    const Vector3Record points[] = {{1, 2, 3}, {4, 5, 6}};
    DynamicArray<Vector3Record> array(kMemNavigation);
    array.AssignRange(points, points + 2);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[1].y, 5.0f);
    DynamicArray<Vector3Record> copy(array);
    EXPECT_EQ(copy[0].z, 3.0f);
    EXPECT_NE(copy.data(), array.data());
}
}
