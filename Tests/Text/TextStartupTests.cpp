// The start-up slice of text and GUI: the layout cache's frame-age eviction, the GUI
// dispatcher's mouse flag and the dynamic-font frame counter.
#include "Runtime/Text/DynamicFontFrameCounter.h"
#include "Runtime/Text/GUIDispatcher.h"
#include "Runtime/Text/TextGeneratorCache.h"

#include <gtest/gtest.h>

namespace
{
class TextGeneratorCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearTextGeneratorCache(); }
    void TearDown() override { ClearTextGeneratorCache(); }
};

TEST_F(TextGeneratorCacheTest, LayoutUnusedForMoreThanFiveFramesIsDeleted)
{
    CacheTextLayout("kept", std::make_unique<TextLayout>());
    CacheTextLayout("dropped", std::make_unique<TextLayout>());
    for (int frame = 1; frame <= 5; ++frame)
    {
        CleanupTextGeneratorCache();
        ASSERT_NE(FindCachedTextLayout("kept"), nullptr) << frame;
    }
    // "dropped" was last used five frames ago: still there after the fifth clean-up.
    EXPECT_EQ(GetCachedTextLayoutCount(), 2u);
    CleanupTextGeneratorCache();
    EXPECT_EQ(FindCachedTextLayout("dropped"), nullptr);
    EXPECT_NE(FindCachedTextLayout("kept"), nullptr);
}

TEST_F(TextGeneratorCacheTest, ClearEmptiesAtOnce)
{
    CacheTextLayout("a", std::make_unique<TextLayout>());
    CacheTextLayout("b", std::make_unique<TextLayout>());
    ClearTextGeneratorCache();
    EXPECT_EQ(GetCachedTextLayoutCount(), 0u);
}

bool UseMouseDowns(const GUIEvent& event)
{
    return event.type == GUIEventType::MouseDown || event.type == GUIEventType::KeyDown;
}

TEST(GUIDispatcherTest, MouseFlagIsSetByUsedMouseEventsAndClearedByRepaint)
{
    GUIDispatcher dispatcher;
    dispatcher.SetEventHandler(UseMouseDowns);
    struct Case
    {
        GUIEventType type;
        bool mouseUsed;
    };
    const Case cases[] = {{GUIEventType::MouseDown, true}, {GUIEventType::MouseUp, false}, {GUIEventType::KeyDown, false}};
    for (const Case& c : cases)
    {
        GUIEvent event;
        event.type = c.type;
        dispatcher.QueueEvent(event);
        dispatcher.ProcessInputEvents();
        EXPECT_EQ(dispatcher.GetMouseUsed(), c.mouseUsed) << static_cast<int>(c.type);
        dispatcher.Repaint();
        EXPECT_FALSE(dispatcher.GetMouseUsed());
    }
}

TEST(GUIDispatcherTest, ManagerLivesFromCreationToDestruction)
{
    CreateGUIManager();
    EXPECT_TRUE(GUIManagerExists());
    DestroyGUIManager();
    EXPECT_FALSE(GUIManagerExists());
}

TEST(DynamicFontFrameCounterTest, AdvancesByOnePerCall)
{
    const uint32_t before = GetDynamicFontFrameCounter();
    AdvanceDynamicFontFrameCounter();
    AdvanceDynamicFontFrameCounter();
    EXPECT_EQ(GetDynamicFontFrameCounter(), before + 2);
}
} // namespace
