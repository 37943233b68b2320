#include "Modules/Animation/ObjectLinkList.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Animation/MotionListener.h"

#include <gtest/gtest.h>

#include <vector>

namespace objectlinklisttests
{
// Every entry's partner points back at it: the invariants that must hold after any operation.
void ExpectBackReferences(const ObjectLinkList& list)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ObjectLinkEntry& entry = list.entries[i];
        if (entry.backIndex == ObjectLinkEntry::kNodePartner)
        {
            const auto* node = static_cast<const ObjectLinkNode*>(entry.partner);
            EXPECT_EQ(node->list, &list);
            EXPECT_EQ(node->index, static_cast<int32_t>(i));
        }
        else
        {
            const auto* partner = static_cast<const ObjectLinkList*>(entry.partner);
            ASSERT_LT(static_cast<size_t>(entry.backIndex), partner->size());
            EXPECT_EQ(partner->entries[entry.backIndex].partner, &list);
            EXPECT_EQ(partner->entries[entry.backIndex].backIndex, static_cast<int32_t>(i));
        }
    }
}

TEST(ObjectLinkList, BackIndicesFollowLinkRelinkUnlinkAndClear)
{
    ObjectLinkList a, b, c;
    ObjectLinkNode n1, n2;
    a.LinkNode(n1);
    ObjectLinkList::LinkBoth(a, b);
    a.LinkNode(n2);
    ObjectLinkList::LinkBoth(c, a);
    ObjectLinkList::LinkBoth(a, b); // a second, independent link
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 2u);
    for (const ObjectLinkList* list : {&a, &b, &c})
        ExpectBackReferences(*list);

    // Relinking n1 into b takes it out of a: a's last entry moves into its place.
    b.LinkNode(n1);
    EXPECT_EQ(n1.list, &b);
    EXPECT_EQ(a.size(), 4u);
    for (const ObjectLinkList* list : {&a, &b, &c})
        ExpectBackReferences(*list);

    n2.Unlink();
    EXPECT_FALSE(n2.IsLinked());
    EXPECT_EQ(n2.index, -1);
    n2.Unlink(); // unlinking an unlinked node changes nothing
    for (const ObjectLinkList* list : {&a, &b, &c})
        ExpectBackReferences(*list);

    a.Clear();
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(c.empty());
    ASSERT_EQ(b.size(), 1u) << "only b's node is left";
    EXPECT_EQ(b.entries[0].partner, &n1);
    ExpectBackReferences(b);

    b.Clear();
    EXPECT_FALSE(n1.IsLinked());
    EXPECT_EQ(n1.index, -1);
}

class ObjectLinkListMessages : public ::testing::Test
{
protected:
    void SetUp() override { MotionListener::Reset(); }
    void TearDown() override
    {
        MotionListener::Reset();
        for (Object* object : owners)
            DeleteObject(object);
    }
    Object* MakeOwner()
    {
        owners.push_back(MotionListener::Make());
        return owners.back();
    }
    std::vector<Object*> owners;
};

TEST_F(ObjectLinkListMessages, ReachEveryRemainingPartnerOnceWhenAHandlerUnlinksAnother)
{
    ObjectLinkList sender(nullptr);
    ObjectLinkNode first(MakeOwner());
    ObjectLinkList second(MakeOwner());
    ObjectLinkNode third(MakeOwner());
    sender.LinkNode(first);
    ObjectLinkList::LinkBoth(sender, second);
    sender.LinkNode(third);

    // The last partner, heard first, unlinks the first one.
    MotionListener::OnHear() = [&](Object* receiver) {
        if (receiver == third.owner)
            first.Unlink();
    };
    sender.SendMessageToAll(kOnDidModifyMotion);
    const std::vector<Object*> expected = {third.owner, second.owner};
    EXPECT_EQ(MotionListener::Heard(), expected);

    // Without changes, every partner hears once, last entry first.
    MotionListener::Reset();
    sender.LinkNode(first);
    sender.SendMessageToAll(kOnDidModifyMotion);
    std::vector<Object*> lastFirst;
    for (size_t i = sender.size(); i > 0; --i)
        lastFirst.push_back(GetPartnerOwner(sender.entries[i - 1]));
    EXPECT_EQ(MotionListener::Heard(), lastFirst);
    EXPECT_EQ(lastFirst.front(), first.owner);
}
} // namespace objectlinklisttests
