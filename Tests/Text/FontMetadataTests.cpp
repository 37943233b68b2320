// Font metadata through FreeType: a face's names and counts, and files that are no fonts.
#include "Runtime/Text/FontMetadata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(FontMetadataTest, BadInputAnswersFalseWithEmptyMetadata)
{
    FontMetadata metadata;
    metadata.faceCount = 7;
    EXPECT_FALSE(GetFontMetadata("/nonexistent/font.ttf", 0, metadata));
    EXPECT_EQ(metadata.faceCount, 0);
    const std::vector<uint8_t> notAFont = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    EXPECT_FALSE(GetFontMetadataFromMemory(notAFont.data(), notAFont.size(), 0, metadata));
    EXPECT_FALSE(GetFontMetadataFromMemory(nullptr, 0, 0, metadata));
    EXPECT_FALSE(GetFontMetadataFromMemory(notAFont.data(), notAFont.size(), -1, metadata));
}

TEST(FontMetadataTest, SystemFontGivesItsFamilyAndStyle)
{
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no system font at " << path;
    FontMetadata metadata;
    ASSERT_TRUE(GetFontMetadata(path, 0, metadata));
    EXPECT_EQ(metadata.faceCount, 1);
    EXPECT_EQ(metadata.familyName, "DejaVu Sans");
    EXPECT_EQ(metadata.styleName, "Bold");
    // Bold style flag.
    EXPECT_NE(metadata.styleFlags & 2, 0);
    // A face index past the file's faces is not found.
    EXPECT_FALSE(GetFontMetadata(path, 3, metadata));
}
