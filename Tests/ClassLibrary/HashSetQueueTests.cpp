#include "Kits/ClassLibrary/System/Collections/HashSet.h"
#include "Kits/ClassLibrary/System/Collections/Queue.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraList.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace System;
using System::Collections::Generic::HashSet;
using System::Collections::Generic::Queue;
namespace SM = System::StringMembers;

namespace
{
template <class Collection>
std::vector<std::string> TextsOf(Collection* collection)
{
    std::vector<std::string> texts;
    for (String* text : *collection)
        texts.push_back(text == nullptr ? "<null>" : SM::ToUTF8(text));
    return texts;
}
} // namespace

TEST(HashSet, AddsOnceComparesByValueAndKeepsEntryOrder)
{
    auto* set = HashSet<String*>::New();
    EXPECT_TRUE(set->Add(SM::FromUTF8("world")));
    EXPECT_TRUE(set->Add(SM::FromUTF8("reversi")));
    EXPECT_FALSE(set->Add(SM::FromUTF8("world"))); // another object with the same characters
    EXPECT_TRUE(set->Add(nullptr));                // null is an item
    EXPECT_FALSE(set->Add(nullptr));
    EXPECT_TRUE(set->Add(SM::FromUTF8("analysis")));
    EXPECT_EQ(set->get_Count(), 4);
    EXPECT_EQ(TextsOf(set), (std::vector<std::string>{"world", "reversi", "<null>", "analysis"}));
    EXPECT_TRUE(set->Contains(SM::FromUTF8("reversi")));
    EXPECT_TRUE(set->Remove(SM::FromUTF8("reversi")));
    EXPECT_FALSE(set->Contains(SM::FromUTF8("reversi")));
    EXPECT_TRUE(set->Add(SM::FromUTF8("start")));
    EXPECT_EQ(TextsOf(set), (std::vector<std::string>{"world", "start", "<null>", "analysis"}));
    RaisedMessage<InvalidOperationException>([&] {
        for (String* item : *set)
            set->Remove(item);
    });
    set->Clear();
    EXPECT_EQ(set->get_Count(), 0);
    EXPECT_FALSE(set->Contains(SM::FromUTF8("world")));
}

TEST(HashSet, GrowsAndCopiesTo)
{
    auto* set = HashSet<int32_t>::New();
    for (int32_t i = 0; i < 1000; ++i)
        set->Add(i * 7);
    EXPECT_EQ(set->get_Count(), 1000);
    EXPECT_TRUE(set->Contains(693));
    EXPECT_FALSE(set->Contains(694));
    auto* array = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 1000);
    set->CopyTo(array);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(array->Elements()[i], i * 7);
    RaisedMessage<ArgumentException>([&] { set->CopyTo(array, 1); });
}

TEST(Queue, FirstInFirstOutAcrossTheRingsWrapAndGrowth)
{
    auto* queue = Queue<int32_t>::New();
    std::vector<int32_t> taken;
    int32_t next = 0;
    // Interleaved so that the head wraps round the array before it grows.
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 3; ++i)
            queue->Enqueue(next++);
        for (int i = 0; i < 2; ++i)
            taken.push_back(queue->Dequeue());
    }
    EXPECT_EQ(queue->get_Count(), 20);
    EXPECT_EQ(queue->Peek(), 40);
    EXPECT_TRUE(queue->Contains(59));
    EXPECT_FALSE(queue->Contains(39));
    std::vector<int32_t> inQueue;
    for (int32_t item : *queue)
        inQueue.push_back(item);
    auto* array = queue->ToArray();
    ASSERT_EQ(array->Length(), 20);
    for (int32_t i = 0; i < 20; ++i)
    {
        EXPECT_EQ(inQueue[i], 40 + i);
        EXPECT_EQ(array->Elements()[i], 40 + i);
    }
    for (int32_t i = 0; i < 40; ++i)
        ASSERT_EQ(taken[i], i);
}

TEST(Queue, EmptyQueueAndChangesWhileEnumerating)
{
    auto* queue = Queue<String*>::New();
    EXPECT_EQ(RaisedMessage<InvalidOperationException>([&] { queue->Dequeue(); }), "Queue empty.");
    EXPECT_EQ(RaisedMessage<InvalidOperationException>([&] { queue->Peek(); }), "Queue empty.");
    queue->Enqueue(SM::FromUTF8("a"));
    queue->Enqueue(nullptr);
    EXPECT_TRUE(queue->Contains(nullptr));
    EXPECT_TRUE(queue->Contains(SM::FromUTF8("a")));
    RaisedMessage<InvalidOperationException>([&] {
        for (String* item : *queue)
            queue->Enqueue(item);
    });
    queue->Clear();
    EXPECT_EQ(queue->get_Count(), 0);
    queue->Enqueue(SM::FromUTF8("b"));
    EXPECT_EQ(SM::ToUTF8(queue->Dequeue()), "b");
}

// The change counts that enumerators compare wrap after the largest, as managed code's unchecked
// arithmetic wraps them: a collection changed every frame gets there in a long session.
TEST(CollectionVersions, WrapAfterTheLargest)
{
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
    auto* queue = Queue<int32_t>::New();
    queue->_version = kLargest;
    queue->Enqueue(1);
    EXPECT_EQ(queue->_version, kSmallest);
    auto* set = HashSet<int32_t>::New();
    set->Add(0);
    set->_slots.version = kLargest;
    set->Add(1);
    EXPECT_EQ(set->_slots.version, kSmallest);
    auto* list = lintra::List<int32_t>::New();
    list->_version = kLargest;
    list->Add(1);
    EXPECT_EQ(list->_version, kSmallest);
    int32_t sum = 0;
    for (int32_t item : *queue)
        sum += item;
    EXPECT_EQ(sum, 1);
}
