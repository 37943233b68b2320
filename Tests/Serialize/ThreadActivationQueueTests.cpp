#include "Runtime/Serialize/ThreadActivationQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int32_t> QueuedIDs(const ThreadActivationQueue& queue)
{
    std::vector<int32_t> ids;
    queue.ForEach([&ids](const ThreadActivationEntry& entry) { ids.push_back(entry.instanceID); });
    return ids;
}
} // namespace

TEST(ThreadActivationQueue, KeepsQueueOrderAndTheLatestEntryOfEachID)
{
    ThreadActivationQueue queue;
    queue.Add(2);
    const ThreadActivationQueue::Ticket first4 = queue.Add(4);
    const ThreadActivationQueue::Ticket second4 = queue.Add(4);
    queue.Add(6);
    EXPECT_EQ(QueuedIDs(queue), (std::vector<int32_t>{2, 4, 4, 6}));
    EXPECT_EQ(queue.Find(4), &queue.Get(second4));
    EXPECT_NE(queue.Find(4), &queue.Get(first4));
    EXPECT_EQ(queue.Find(8), nullptr);

    // Taking the latest 4 out of the middle leaves the older one queued but no longer found.
    queue.RemoveLatest(4);
    EXPECT_EQ(QueuedIDs(queue), (std::vector<int32_t>{2, 4, 6}));
    EXPECT_FALSE(queue.Contains(4));
    EXPECT_EQ(queue.GetSize(), 3u);

    EXPECT_EQ(queue.Front().instanceID, 2);
    queue.PopFront();
    EXPECT_EQ(queue.Front().instanceID, 4);
    queue.PopFront();
    EXPECT_EQ(queue.Front().instanceID, 6);
    EXPECT_TRUE(queue.Contains(6));
    queue.PopFront();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetSize(), 0u);
    EXPECT_FALSE(queue.Contains(6));
}

TEST(ThreadActivationQueue, RemovingTheHeadSkipsEntriesAlreadyTakenOut)
{
    ThreadActivationQueue queue;
    for (int32_t id : {10, 12, 14})
        queue.Add(id);
    queue.RemoveLatest(12);
    queue.RemoveLatest(10);
    EXPECT_EQ(queue.Front().instanceID, 14);
    queue.RemoveLatest(14);
    EXPECT_TRUE(queue.IsEmpty());
    queue.Add(16);
    EXPECT_EQ(QueuedIDs(queue), (std::vector<int32_t>{16}));
}

TEST(ThreadActivationQueue, TicketsStayValidWhileTheFrontIsConsumedAndCompacted)
{
    // A level's worth of entries consumed from the front while more arrive, as the main thread
    // integrates while the loading thread reads.
    ThreadActivationQueue queue;
    std::vector<ThreadActivationQueue::Ticket> tickets;
    int32_t next = 2;
    int32_t expectedFront = 2;
    for (int round = 0; round < 40; ++round)
    {
        for (int i = 0; i < 1000; ++i, next += 2)
            tickets.push_back(queue.Add(next));
        for (int i = 0; i < 700; ++i, expectedFront += 2)
        {
            ASSERT_EQ(queue.Front().instanceID, expectedFront);
            queue.PopFront();
        }
        // The newest entry is reachable by its ticket whatever moved.
        EXPECT_EQ(queue.Get(tickets.back()).instanceID, next - 2);
        EXPECT_EQ(queue.Find(next - 2), &queue.Get(tickets.back()));
    }
    EXPECT_EQ(queue.GetSize(), 40u * 300u);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Find(next - 2), nullptr);
    EXPECT_EQ(queue.Get(queue.Add(4)).instanceID, 4);
}
