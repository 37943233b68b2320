// The start-up slice of text: the layout cache's frame-age eviction and the dynamic-font frame
// counter.
#include "Runtime/Text/DynamicFontFrameCounter.h"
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

TEST_F(TextGeneratorCacheTest, ADroppedLayoutIsKeptForRefillingUntilCleared)
{
    auto made = std::make_unique<TextLayout>();
    TextLayout* layout = made.get();
    CacheTextLayout("dropped", std::move(made));
    EXPECT_EQ(TakeSpareTextLayout(), nullptr);
    for (int frame = 1; frame <= 6; ++frame)
        CleanupTextGeneratorCache();
    EXPECT_EQ(FindCachedTextLayout("dropped"), nullptr);
    std::unique_ptr<TextLayout> spare = TakeSpareTextLayout();
    EXPECT_EQ(spare.get(), layout);
    EXPECT_EQ(TakeSpareTextLayout(), nullptr);
    // Refilled under another key, it is found there and only there.
    CacheTextLayout("refilled", std::move(spare));
    EXPECT_EQ(FindCachedTextLayout("refilled"), layout);
    EXPECT_EQ(FindCachedTextLayout("dropped"), nullptr);
    EXPECT_EQ(GetCachedTextLayoutCount(), 1u);
    for (int frame = 1; frame <= 6; ++frame)
        CleanupTextGeneratorCache();
    EXPECT_EQ(GetCachedTextLayoutCount(), 0u);
    ClearTextGeneratorCache();
    EXPECT_EQ(TakeSpareTextLayout(), nullptr);
}

TEST_F(TextGeneratorCacheTest, ClearEmptiesAtOnce)
{
    CacheTextLayout("a", std::make_unique<TextLayout>());
    CacheTextLayout("b", std::make_unique<TextLayout>());
    ClearTextGeneratorCache();
    EXPECT_EQ(GetCachedTextLayoutCount(), 0u);
}

TEST(DynamicFontFrameCounterTest, AdvancesByOnePerCall)
{
    const uint32_t before = GetDynamicFontFrameCounter();
    AdvanceDynamicFontFrameCounter();
    AdvanceDynamicFontFrameCounter();
    EXPECT_EQ(GetDynamicFontFrameCounter(), before + 2);
}
} // namespace
