// The art's rasteriser: whole drawings and sheet elements land on the asked pixels in straight
// alpha, the palette and the shared drawings go into every file, and a source that cannot be
// drawn names its file, line and entry.
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/ContentBuilder/ArtRasteriser.h"
#include "Tools/ContentBuilder/ContentAtlas.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace ContentBuilderTests
{
namespace
{
std::array<int, 4> PixelAt(const Content::ArtImage& image, int x, int y)
{
    const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct ArtFolder
{
    TemporaryDirectory folder;
    Content::ArtLists lists;

    ArtFolder()
    {
        lists.folder = folder.Path();
        lists.palette = {{"red", "#ff0000"}, {"blue", "#0000ff"}};
        // A sheet of two 10 x 10 cells: the left one red over its whole box, the right one a blue
        // square of half the cell, half transparent, in its upper left quarter.
        folder.WriteFile("Sheet.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">\n"
                                      "<g id=\"left\"><rect width=\"10\" height=\"10\" fill=\"$red\"/></g>\n"
                                      "<g id=\"right\"><rect x=\"10\" width=\"10\" height=\"10\" fill=\"none\"/>\n"
                                      "<rect x=\"10\" width=\"5\" height=\"5\" fill=\"$blue\" fill-opacity=\"0.5\"/></g>\n"
                                      "<g id=\"shared\"><use href=\"#dot\"/></g>\n"
                                      "</svg>\n");
        folder.WriteFile("Shared.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">\n<defs>\n"
                                       "<rect id=\"dot\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"$blue\"/>\n"
                                       "</defs>\n</svg>\n");
    }
};
} // namespace

TEST(ArtRasteriser, DrawsWholeFilesAndSheetElementsOntoTheAskedPixels)
{
    ArtFolder art;
    Content::ArtRasteriser rasteriser(art.lists);
    Content::ArtImage image;
    std::string error;

    // The whole sheet fitted into 40 x 20: red on the left (under the shared blue square at its
    // top left), the half-transparent blue quarter at the top right.
    ASSERT_TRUE(rasteriser.Draw({"Sheet.svg", ""}, 40, 20, "whole", image, error)) << error;
    EXPECT_EQ(PixelAt(image, 18, 18), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 25, 5), (std::array<int, 4>{0, 0, 255, 128}));
    EXPECT_EQ(PixelAt(image, 35, 15)[3], 0);

    // One element onto its own 16 x 16: its cell fills the image; straight alpha keeps the blue.
    ASSERT_TRUE(rasteriser.Draw({"Sheet.svg", "right"}, 16, 16, "right", image, error)) << error;
    EXPECT_EQ(image.rgba.size(), 16u * 16u * 4u);
    EXPECT_EQ(PixelAt(image, 3, 3), (std::array<int, 4>{0, 0, 255, 128}));
    EXPECT_EQ(PixelAt(image, 12, 12)[3], 0);
    ASSERT_TRUE(rasteriser.Draw({"Sheet.svg", "left"}, 8, 8, "left", image, error)) << error;
    EXPECT_EQ(PixelAt(image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 7, 7), (std::array<int, 4>{255, 0, 0, 255}));

    // A drawing of Shared.svg used by the sheet.
    ASSERT_TRUE(rasteriser.Draw({"Sheet.svg", "shared"}, 4, 4, "shared", image, error)) << error;
    EXPECT_EQ(PixelAt(image, 2, 2), (std::array<int, 4>{0, 0, 255, 255}));

    // Two rasterisers over the same sources draw the same bytes.
    Content::ArtRasteriser again(art.lists);
    Content::ArtImage second;
    ASSERT_TRUE(again.Draw({"Sheet.svg", "right"}, 16, 16, "right", second, error)) << error;
    ASSERT_TRUE(rasteriser.Draw({"Sheet.svg", "right"}, 16, 16, "right", image, error)) << error;
    EXPECT_EQ(image.rgba, second.rgba);
}

TEST(ArtRasteriser, SourcesThatCannotBeDrawnNameTheirFileLineAndEntry)
{
    ArtFolder art;
    const std::string folder = art.folder.Path();
    art.folder.WriteFile("Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">\n"
                                       "<rect width=\"8\" height=\"8\">\n</svg>\n");
    art.folder.WriteFile("Unknown.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">\n\n"
                                        "<rect width=\"8\" height=\"8\" fill=\"$green\"/>\n</svg>\n");
    art.folder.WriteFile("NoBox.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"></svg>\n");
    struct Case
    {
        Content::ArtSource source;
        std::string error; // its start; a parser's own words follow, with the entry
    };
    const std::vector<Case> cases = {
        // The parser names the line where it found the fault: the end of the file here.
        {{"Broken.svg", ""}, folder + "/Broken.svg:4: "},
        {{"Unknown.svg", ""}, folder + "/Unknown.svg:3: colour \"$green\" is not in the palette"},
        {{"Sheet.svg", "middle"}, "Atlas.txt:7: sprite \"x\": no element \"middle\" with a size in " + folder + "/Sheet.svg"},
        {{"Missing.svg", ""}, folder + "/Missing.svg: cannot be read (Atlas.txt:7: sprite \"x\")"},
        {{"NoBox.svg", ""}, folder + "/NoBox.svg:1: the drawing needs a viewBox (Atlas.txt:7: sprite \"x\")"},
    };
    for (const Case& entry : cases)
    {
        Content::ArtRasteriser rasteriser(art.lists);
        Content::ArtImage image;
        std::string error;
        EXPECT_FALSE(rasteriser.Draw(entry.source, 8, 8, "Atlas.txt:7: sprite \"x\"", image, error)) << entry.error;
        EXPECT_EQ(error.substr(0, entry.error.size()), entry.error);
        EXPECT_NE(error.find("Atlas.txt:7: sprite \"x\""), std::string::npos) << error;
    }
    // A broken Shared.svg is reported against its own lines, whichever file asked for it.
    art.folder.WriteFile("Shared.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">\n<defs>\n</svg>\n");
    Content::ArtRasteriser rasteriser(art.lists);
    Content::ArtImage image;
    std::string error;
    EXPECT_FALSE(rasteriser.Draw({"Sheet.svg", "left"}, 8, 8, "left", image, error));
    EXPECT_EQ(error.substr(0, (folder + "/Shared.svg:4: ").size()), folder + "/Shared.svg:4: ");
}

TEST(ArtAtlas, PacksEverySpriteAtItsSizeAndRefusesOneThatDoesNotFit)
{
    ArtFolder art;
    art.lists.sprites = {{"wide", {"Sheet.svg", "left"}, 40, 8, {0, 0, 0, 0}, 1},
                         {"tall", {"Sheet.svg", "right"}, 12, 30, {4, 4, 4, 4}, 2}};
    Content::ArtRasteriser rasteriser(art.lists);
    Content::AtlasImage atlas;
    std::string error;
    ASSERT_TRUE(Content::DrawAtlas(art.lists, rasteriser, 2, atlas, error)) << error;
    ASSERT_EQ(atlas.regions.size(), 2u);
    // In list order, at twice their size, the taller first along the row; borders scale too.
    EXPECT_EQ(atlas.regions[1].name, "tall");
    EXPECT_EQ(atlas.regions[1].width, 24);
    EXPECT_EQ(atlas.regions[1].height, 60);
    EXPECT_EQ(atlas.regions[1].border[0], 8);
    EXPECT_LT(atlas.regions[1].x, atlas.regions[0].x);
    // The wide sprite's red, read back from the image's bottom-up rows.
    const Content::AtlasRegion& wide = atlas.regions[0];
    const size_t row = static_cast<size_t>(atlas.height - 1 - (wide.y + 4));
    const uint8_t* pixel = atlas.rgba.data() + (row * atlas.width + wide.x + 10) * 4;
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[3], 255);

    art.lists.sprites.push_back({"huge", {"Sheet.svg", "left"}, 2048, 2048, {0, 0, 0, 0}, 3});
    EXPECT_FALSE(Content::DrawAtlas(art.lists, rasteriser, 1, atlas, error));
    EXPECT_EQ(error, art.folder.Path() + "/Atlas.txt:3: sprite \"huge\" does not fit the 2048 x 2048 GUI atlas");
}
} // namespace ContentBuilderTests
