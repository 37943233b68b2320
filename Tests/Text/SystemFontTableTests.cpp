// The system font table: lookups answer from the built-in rows without opening files, the
// font code falls back to FreeType for files the table does not know, the folders are listed
// by extension, and families are found through the alias table or reported missing.
#include "Runtime/Text/FontMetadata.h"
#include "Runtime/Text/SystemFontLookup.h"
#include "Runtime/Text/SystemFontTable.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// Rows of a made-up collection, so the tests do not depend on the installed fonts.
constexpr SystemFontRow kCollectionRows[] = {
    {"Collection", 0, {"Made Up", "Regular", 0, 2073}},
    {"Collection", 1, {"Made Up", "Bold", 2, 2073}},
    {"Collection", 3, {".Made Up Hidden", "Regular", 0, 2073}},
    {"Single", 0, {"Single", "Italic", 1, 537}},
};

class SystemFontTableTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateSystemFontTable(); }
    void TearDown() override
    {
        DestroySystemFontTable();
        SetSystemFontRows({});
        SetSystemFontFolders({"/usr/share/fonts/truetype", "/usr/share/fonts/opentype", "/usr/local/share/fonts"});
        ResetSystemFontAliases();
    }
};

TEST_F(SystemFontTableTest, FirstLookupBuildsTheTableOnceAndAnswersPerFace)
{
    SetSystemFontRows(kCollectionRows);
    ASSERT_TRUE(GetSystemFontTable()->IsEmpty());
    struct Case
    {
        const char* key;
        int32_t face;
        bool fileFound;
        int32_t faceCount;
        bool faceFound;
        const char* family;
        int32_t styleFlags;
    };
    const Case cases[] = {
        {"Collection", 1, true, 4, true, "Made Up", 2},
        // A face index the file lacks: the file is found, the face is not.
        {"Collection", 2, true, 4, false, "", 0},
        {"Collection", 9, true, 4, false, "", 0},
        {"Single", 0, true, 1, true, "Single", 1},
        // Not in the table: an application's own font.
        {"MyGameFont", 0, false, 0, false, "", 0},
    };
    for (const Case& test : cases)
    {
        SystemFontInfo info;
        EXPECT_EQ(GetSystemFontInfo(test.key, test.face, info), test.fileFound) << test.key << test.face;
        EXPECT_EQ(info.faceCount, test.faceCount) << test.key << test.face;
        EXPECT_EQ(info.faceFound, test.faceFound) << test.key << test.face;
        EXPECT_EQ(info.familyName, test.family) << test.key << test.face;
        EXPECT_EQ(info.styleFlags, test.styleFlags) << test.key << test.face;
    }
    EXPECT_EQ(GetSystemFontTable()->GetFileCount(), 2u);
    // Building again adds nothing, even from other rows.
    SetSystemFontRows({});
    BuildSystemFontTable(*GetSystemFontTable());
    EXPECT_EQ(GetSystemFontTable()->GetFileCount(), 2u);
}

TEST_F(SystemFontTableTest, AddedFaceOverwritesAndWithoutATableNothingIsFound)
{
    SystemFontTable& table = *GetSystemFontTable();
    table.AddFace("Single", 0, {"First", "Regular", 0, 1});
    table.AddFace("Single", 0, {"Second", "Bold", 2, 1});
    SystemFontInfo info;
    ASSERT_TRUE(GetSystemFontInfo("Single", 0, info));
    EXPECT_EQ(info.familyName, "Second");
    // The table had entries, so the built-in rows were not added.
    EXPECT_EQ(table.GetFileCount(), 1u);

    DestroySystemFontTable();
    EXPECT_FALSE(GetSystemFontInfo("Single", 0, info));
}

TEST_F(SystemFontTableTest, InstalledFilesTheRowsDoNotNameAreReadWithFreeType)
{
    const std::string path = std::string(kDejaVuFolder) + "/DejaVuSans.ttf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no DejaVu fonts in " << kDejaVuFolder;
    SetSystemFontRows(kCollectionRows);
    SystemFontInfo info;
    EXPECT_FALSE(GetSystemFontInfo("DejaVuSans", 0, info));
    FontMetadata read;
    ASSERT_TRUE(GetFontMetadata(path, 0, read));
    EXPECT_EQ(read.familyName, "DejaVu Sans");
    EXPECT_EQ(read.styleName, "Book");
    EXPECT_EQ(read.faceCount, 1);
}

TEST_F(SystemFontTableTest, MetadataOfAKnownFileComesFromTheTableWithoutOpeningIt)
{
    SetSystemFontRows(kCollectionRows);
    FontMetadata metadata;
    // No such file exists; the table answers by its name.
    ASSERT_TRUE(GetFontMetadata("/nowhere/Collection.ttc", 3, metadata));
    EXPECT_EQ(metadata.faceCount, 4);
    EXPECT_EQ(metadata.familyName, ".Made Up Hidden");
    EXPECT_EQ(metadata.faceFlags, 2073);
    EXPECT_FALSE(GetFontMetadata("/nowhere/Collection.ttc", 2, metadata));
    EXPECT_EQ(metadata.faceCount, 4);
    // An unknown file is opened, and a missing one is not found.
    EXPECT_FALSE(GetFontMetadata("/nowhere/Unknown.ttf", 0, metadata));
}

TEST_F(SystemFontTableTest, FolderListingKeepsFontFilesInFolderOrder)
{
    TemporaryDirectory first;
    TemporaryDirectory second;
    ASSERT_EQ(mkdir((first / "nested").c_str(), 0755), 0);
    for (const char* name : {"b.ttf", "a.OTF", "nested/c.ttc", "d.dfont", "readme.txt", "e.pfb"})
        first.WriteFile(name, "x");
    second.WriteFile("z.ttf", "x");
    SetSystemFontFolders({second.Path(), "/nonexistent/fonts", first.Path()});
    std::vector<std::string> paths = {"stale"};
    ListSystemFontFiles(paths);
    std::vector<std::string> keys;
    for (const std::string& path : paths)
        keys.push_back(SystemFontFileKey(path));
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "b", "d", "c"}));
}

TEST(SystemFontFileKeyTest, LastComponentWithoutExtension)
{
    const char* cases[][2] = {{"/System/Library/Fonts/Core/AlNile.ttc", "AlNile"},
                              {"Arial.ttf", "Arial"},
                              {"/fonts/.hidden", ".hidden"},
                              {"/fonts/NoExtension", "NoExtension"},
                              {"/fonts/Dotted.Name.otf", "Dotted.Name"}};
    for (const auto& test : cases)
        EXPECT_EQ(SystemFontFileKey(test[0]), test[1]) << test[0];
}

TEST_F(SystemFontTableTest, FamiliesOfTheOriginalPlatformFindTheInstalledFonts)
{
    EXPECT_EQ(ResolveSystemFontFamily("Helvetica"), "DejaVu Sans");
    EXPECT_EQ(ResolveSystemFontFamily("courier NEW"), "DejaVu Sans Mono");
    EXPECT_EQ(ResolveSystemFontFamily("My Font"), "My Font");
    SetSystemFontAlias("My Font", "DejaVu Serif");
    EXPECT_EQ(ResolveSystemFontFamily("my font"), "DejaVu Serif");
    SetSystemFontAlias("My Font", "");
    EXPECT_EQ(ResolveSystemFontFamily("My Font"), "My Font");

    if (!std::filesystem::exists(std::string(kDejaVuFolder) + "/DejaVuSans.ttf"))
        GTEST_SKIP() << "no DejaVu fonts in " << kDejaVuFolder;
    struct Case
    {
        const char* family;
        int32_t style;
        const char* file;
    };
    const Case cases[] = {{"Helvetica", 0, "DejaVuSans"},
                          {"Arial", 2, "DejaVuSans-Bold"},
                          {"Times New Roman", 1, "DejaVuSerif-Italic"},
                          {"Courier", 3, "DejaVuSansMono-BoldOblique"},
                          {"DejaVu Sans", 0, "DejaVuSans"}};
    for (const Case& test : cases)
    {
        SystemFontMatch match;
        ASSERT_TRUE(FindSystemFont(test.family, test.style, match)) << test.family;
        EXPECT_EQ(SystemFontFileKey(match.path), test.file) << test.family;
    }
}

TEST_F(SystemFontTableTest, AMissingFamilyIsReportedAndLeftToTheDefaultFont)
{
    ConsoleCapture capture;
    SystemFontMatch match;
    EXPECT_FALSE(FindSystemFont("Zapfino", 0, match));
    EXPECT_TRUE(match.path.empty());
    EXPECT_TRUE(capture.Contains("System font 'Zapfino' is not installed; the default font is used instead"));
}
} // namespace
