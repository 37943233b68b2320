#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/SpriteOutline.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace sprite_outline_tests
{
// An RGBA32 region whose alpha is 255 where solid(x, y) holds, 0 elsewhere.
std::vector<uint8_t> Region(int width, int height, const std::function<bool(int, int)>& solid, uint8_t alpha = 255)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] = solid(x, y) ? alpha : 0;
    return pixels;
}

std::function<bool(int, int)> Square(int x0, int y0, int size, int holeSize = 0)
{
    return [=](int x, int y) {
        const bool inside = x >= x0 && x < x0 + size && y >= y0 && y < y0 + size;
        const int holeStart = (size - holeSize) / 2;
        const bool inHole = holeSize > 0 && x >= x0 + holeStart && x < x0 + holeStart + holeSize &&
                            y >= y0 + holeStart && y < y0 + holeStart + holeSize;
        return inside && !inHole;
    };
}

struct TracedContour
{
    char kind;
    float area;
    size_t points;
};

std::vector<TracedContour> TraceAll(const std::vector<uint8_t>& pixels, int width, int height, int extrusion,
                                    int tolerance = 0)
{
    SpriteOutline outline;
    outline.BuildMasks(pixels.data(), width, height, tolerance, extrusion);
    std::vector<TracedContour> contours;
    while (std::optional<SpriteOutline::Contour> contour = outline.TraceNextContour())
        contours.push_back({static_cast<char>(contour->kind), contour->area, contour->points.size()});
    return contours;
}

float SignedArea(const std::vector<Vector2f>& points)
{
    float area = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f& a = points[i];
        const Vector2f& b = points[(i + 1) % points.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area / 2.0f;
}

bool InsidePolygon(const std::vector<Vector2f>& polygon, Vector2f p)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        const Vector2f& a = polygon[i];
        const Vector2f& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TEST(SpriteOutlineTracing, TracesContoursAroundPixelCornersDroppingTinyOnes)
{
    struct Case
    {
        const char* name;
        int width, height, extrusion;
        std::function<bool(int, int)> solid;
        std::vector<TracedContour> expected;
    };
    const std::vector<Case> cases = {
        {"4 x 2 bar", 8, 6, 0, [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 4; }, {{'+', 8, 12}}},
        {"lone pixel", 5, 5, 0, [](int x, int y) { return x == 2 && y == 2; }, {}},
        {"2 x 2 blob", 5, 5, 0, Square(1, 1, 2), {{'+', 4, 8}}},
        {"lone pixel dilated to a plus", 5, 5, 1, [](int x, int y) { return x == 2 && y == 2; }, {{'+', 7, 8}}},
        {"3 x 3 hole vanishes", 11, 11, 0, Square(1, 1, 9, 3), {{'+', 81, 36}}},
        {"5 x 5 hole", 11, 11, 0, Square(1, 1, 9, 5), {{'+', 81, 36}, {'-', 9, 12}}},
        {"two blobs in index order", 12, 6, 0,
         [](int x, int y) { return (y >= 1 && y < 4 && x >= 6 && x < 9) || (y >= 2 && y < 5 && x >= 1 && x < 3); },
         {{'+', 9, 12}, {'+', 6, 10}}},
    };
    for (const Case& row : cases)
    {
        const std::vector<TracedContour> traced =
            TraceAll(Region(row.width, row.height, row.solid), row.width, row.height, row.extrusion);
        ASSERT_EQ(traced.size(), row.expected.size()) << row.name;
        for (size_t i = 0; i < traced.size(); ++i)
        {
            EXPECT_EQ(traced[i].kind, row.expected[i].kind) << row.name << " contour " << i;
            EXPECT_EQ(traced[i].area, row.expected[i].area) << row.name << " contour " << i;
            EXPECT_EQ(traced[i].points, row.expected[i].points) << row.name << " contour " << i;
        }
    }
}

TEST(SpriteOutlineTracing, AlphaMustExceedTheToleranceAndOuterPathsRunCounterClockwise)
{
    for (const auto& [alpha, solid] : {std::pair<uint8_t, bool>{200, false}, {201, true}})
    {
        const std::vector<uint8_t> pixels = Region(6, 6, Square(1, 1, 4), alpha);
        EXPECT_EQ(TraceAll(pixels, 6, 6, 0, 200).size(), solid ? 1u : 0u) << int(alpha);
    }
    const std::vector<uint8_t> ring = Region(11, 11, Square(1, 1, 9, 5));
    SpriteOutline outline;
    outline.Generate(ring.data(), 11, 11, 0, 1, 0, 1, 0.0f, 1.0f);
    ASSERT_EQ(outline.GetPathCount(), 2u);
    EXPECT_GT(SignedArea(outline.GetPath(0)), 0.0f);
    EXPECT_LT(SignedArea(outline.GetPath(1)), 0.0f);
    outline.Generate(ring.data(), 11, 11, 0, 0, 0, 1, 0.0f, 1.0f);
    EXPECT_EQ(outline.GetPathCount(), 1u) << "holes only when asked for";
    // Path points are whole region pixels.
    for (const Vector2f& point : outline.GetPath(0))
    {
        EXPECT_EQ(point.x, std::floor(point.x));
        EXPECT_EQ(point.y, std::floor(point.y));
    }
}

// Random blobs, rings and a circle: every solid pixel centre lies inside an outer path and
// inside no hole, and the triangles cover exactly the area the paths enclose.
TEST(SpriteOutline, ConservativePathsCoverEverySolidPixelAndTheMeshCoversThePaths)
{
    ScopedTextureCaps caps(2, false);
    std::mt19937 random(7);
    std::vector<std::function<bool(int, int)>> shapes = {
        Square(4, 4, 20, 8),
        [](int x, int y) { return (x - 16) * (x - 16) + (y - 14) * (y - 14) < 110; },
    };
    for (int blobs = 0; blobs < 4; ++blobs)
    {
        std::vector<std::array<int, 3>> circles;
        for (int c = 0; c < 5; ++c)
            circles.push_back({static_cast<int>(random() % 28) + 2, static_cast<int>(random() % 28) + 2,
                               static_cast<int>(random() % 30) + 4});
        shapes.push_back([circles](int x, int y) {
            for (const auto& circle : circles)
                if ((x - circle[0]) * (x - circle[0]) + (y - circle[1]) * (y - circle[1]) < circle[2])
                    return true;
            return false;
        });
    }
    constexpr int kSize = 32;
    for (size_t s = 0; s < shapes.size(); ++s)
    {
        Texture2DPointer texture = NewTexture2D("Shape");
        texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1, 0);
        const std::vector<uint8_t> pixels = Region(kSize, kSize, shapes[s]);
        std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());

        for (const float detail : {0.0f, 0.25f, 1.0f})
        {
            std::vector<std::vector<Vector2f>> paths;
            std::vector<SpriteVertex> vertices;
            std::vector<uint16_t> indices;
            SpriteOutlineOutputs outputs;
            outputs.paths = &paths;
            outputs.vertices = &vertices;
            outputs.indices = &indices;
            GenerateSpriteOutline(texture.get(), Rectf(0, 0, kSize, kSize), Vector2f(0, 0), 0, 1, 0, 1, 1.0f, detail,
                                  outputs);
            ASSERT_FALSE(paths.empty()) << "shape " << s;
            float pathArea = 0.0f;
            for (const std::vector<Vector2f>& path : paths)
                pathArea += SignedArea(path);
            for (int y = 0; y < kSize; ++y)
            {
                for (int x = 0; x < kSize; ++x)
                {
                    if (!shapes[s](x, y))
                        continue;
                    // Local units: region pixels about the centre, one pixel a unit.
                    const Vector2f centre(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
                    bool inOuter = false;
                    bool inHole = false;
                    for (const std::vector<Vector2f>& path : paths)
                    {
                        const bool inside = InsidePolygon(path, centre);
                        (SignedArea(path) > 0.0f ? inOuter : inHole) |= inside;
                    }
                    EXPECT_TRUE(inOuter && !inHole) << "shape " << s << " detail " << detail << " pixel " << x << ", " << y;
                }
            }
            ASSERT_EQ(indices.size() % 3, 0u);
            float meshArea = 0.0f;
            for (size_t i = 0; i < indices.size(); i += 3)
            {
                const Vector3f& a = vertices[indices[i]].pos;
                const Vector3f& b = vertices[indices[i + 1]].pos;
                const Vector3f& c = vertices[indices[i + 2]].pos;
                const float area = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0f;
                EXPECT_LE(area, 0.0f) << "reversed indices wind every triangle clockwise";
                meshArea -= area;
            }
            EXPECT_NEAR(meshArea, pathArea, 1e-3f) << "shape " << s << " detail " << detail;
        }
    }
}

TEST(SpriteOutline, SimplificationStopsAtTheCountTheDetailGives)
{
    // A circle of radius 30 keeps 40 corners.
    constexpr int kSize = 66;
    const std::vector<uint8_t> disc =
        Region(kSize, kSize, [](int x, int y) { return (x - 33) * (x - 33) + (y - 33) * (y - 33) < 900; });
    SpriteOutline outline;
    outline.Generate(disc.data(), kSize, kSize, 0, 1, 1, 0, 0.0f, 1.0f);
    ASSERT_EQ(outline.GetPathCount(), 1u);
    OutlinePath path = outline.GetOutlinePath(0);
    ASSERT_EQ(path.GetInitialPoints().size(), 40u);
    // A caller's detail of 0.25 (d = 0.75) gives target 10: removal goes on while the count
    // before it exceeds 10, ending at 9; farthest-point selection keeps 10.
    path.Simplify(1, 0.75f);
    EXPECT_EQ(path.GetPoints().size(), 9u);
    path.Simplify(2, 0.75f);
    EXPECT_EQ(path.GetPoints().size(), 10u);
    // Simplification restarts from the initial points each time.
    path.Simplify(2, 0.5f);
    EXPECT_EQ(path.GetPoints().size(), 20u);
    path.Simplify(2, 0.95f);
    EXPECT_EQ(path.GetPoints().size(), 4u) << "a target below 5 still selects two more points";
}

TEST(SpriteOutline, SmallPathsAreNotSimplifiedButOuterOnesAreClippedToTheirBounds)
{
    // A 4 × 2 bar pushed one pixel outward lies beyond its bounds, which stop at the region.
    const std::vector<uint8_t> bar = Region(4, 2, [](int, int) { return true; });
    SpriteOutline outline;
    outline.Generate(bar.data(), 4, 2, 0, 1, 0, 1, 0.0f, 1.0f);
    ASSERT_EQ(outline.GetPathCount(), 1u);
    const std::vector<Vector2f> path = outline.GetPath(0);
    ASSERT_EQ(path.size(), 4u);
    for (const Vector2f& point : path)
    {
        EXPECT_TRUE(point.x == 0.0f || point.x == 4.0f) << point.x;
        EXPECT_TRUE(point.y == 0.0f || point.y == 2.0f) << point.y;
    }
    const std::optional<Rectf> bounds = outline.GetBounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->width, 4.0f);
    EXPECT_EQ(bounds->height, 2.0f);
}

TEST(SpriteOutline, GenerationReadsTheRectangleItTouchesAndReportsUnreadableTextures)
{
    ScopedTextureCaps caps(2, false);
    Texture2DPointer texture = NewTexture2D("Opaque Corner");
    texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 0);
    const std::vector<uint8_t> pixels = Region(16, 16, Square(4, 4, 6));
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());

    // A fractional rectangle covers the pixels it touches: columns 2 .. 13, rows 3 .. 11.
    Rectf tight;
    Vector4f uvTransform;
    std::vector<std::vector<Vector2f>> paths;
    SpriteOutlineOutputs outputs;
    outputs.tightRect = &tight;
    outputs.uvTransform = &uvTransform;
    outputs.paths = &paths;
    GenerateSpriteOutline(texture.get(), Rectf(2.5f, 3.25f, 11.0f, 8.5f), Vector2f(0, 0), 0, 1, 0, 1, 10.0f, 0.0f,
                          outputs);
    ASSERT_EQ(paths.size(), 1u);
    // The square (columns 2 .. 7 of the 12 × 9 region starting at (2, 3)) dilated by one to the
    // lattice columns 1 .. 9 and pushed out by up to a pixel.
    EXPECT_GE(tight.x, 0.0f);
    EXPECT_LT(tight.x, 1.0f);
    EXPECT_GT(tight.x + tight.width, 9.0f);
    EXPECT_LE(tight.x + tight.width, 10.0f);
    EXPECT_FLOAT_EQ(uvTransform.x, 10.0f);
    EXPECT_FLOAT_EQ(uvTransform.y, 12.0f / 2.0f - 0.5f + 2.5f);

    // Extrusion 0 acts as 1 and above 32 as 32.
    const auto outlineOf = [&texture](int extrude) {
        std::vector<std::vector<Vector2f>> result;
        SpriteOutlineOutputs out;
        out.paths = &result;
        GenerateSpriteOutline(texture.get(), Rectf(0, 0, 16, 16), Vector2f(0, 0), 0, 1, extrude, 1, 1.0f, 0.0f, out);
        return result;
    };
    EXPECT_EQ(outlineOf(0), outlineOf(1));
    EXPECT_EQ(outlineOf(40), outlineOf(32));
    EXPECT_NE(outlineOf(1), outlineOf(2));

    // A fully transparent region has no paths and its whole region as the tight rectangle.
    Texture2DPointer clear = NewTexture2D("Clear");
    clear->InitTexture(8, 4, kTexFormatRGBA32, 0, 1, 0);
    std::memset(clear->GetRawImageData(), 0, static_cast<size_t>(clear->GetCompleteImageSize()));
    paths.assign(3, {});
    GenerateSpriteOutline(clear.get(), Rectf(0, 0, 8, 4), Vector2f(0, 0), 0, 1, 0, 1, 1.0f, 0.0f, outputs);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(tight.width, 8.0f);
    EXPECT_EQ(tight.height, 4.0f);

    // Without pixels: one error, no output touched.
    Texture2DPointer unreadable = NewTexture2D("Unreadable");
    paths.assign(2, {Vector2f(1, 1)});
    tight = Rectf(1, 2, 3, 4);
    ConsoleCapture console;
    GenerateSpriteOutline(unreadable.get(), Rectf(0, 0, 8, 8), Vector2f(0, 0), 0, 1, 0, 1, 1.0f, 0.0f, outputs);
    EXPECT_TRUE(console.Contains("Sprite outline generation failed - could not read texture pixel data. Did you forget "
                                 "to make the texture readable?"));
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_EQ(tight.width, 3.0f);
    GenerateSpriteOutline(nullptr, Rectf(0, 0, 8, 8), Vector2f(0, 0), 0, 1, 0, 1, 1.0f, 0.0f, outputs);
    EXPECT_EQ(paths.size(), 2u);
}

TEST(SpriteOutline, AMeshBeyondSixteenBitIndicesLeavesTheOutputsUnchanged)
{
    std::vector<SpriteVertex> vertices(3);
    std::vector<uint16_t> indices = {0, 1, 2};
    const std::vector<Vector2f> tooMany(65536, Vector2f(1, 1));
    ConsoleCapture console;
    EXPECT_FALSE(StoreSpriteOutlineMesh(tooMany, {0, 1, 65535}, Vector2f(0, 0), 1.0f, vertices, indices, 0));
    EXPECT_EQ(console.Prints().size(), 1u);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_FALSE(StoreSpriteOutlineMesh({}, {}, Vector2f(0, 0), 1.0f, vertices, indices, 0));
    EXPECT_EQ(indices.size(), 3u);

    const std::vector<Vector2f> triangle = {Vector2f(0, 0), Vector2f(4, 0), Vector2f(0, 2)};
    EXPECT_TRUE(StoreSpriteOutlineMesh(triangle, {0, 1, 2}, Vector2f(2, 1), 2.0f, vertices, indices, 0));
    EXPECT_EQ(indices, (std::vector<uint16_t>{2, 1, 0}));
    EXPECT_EQ(vertices[1].pos, Vector3f(1, -0.5f, 0));
}

TEST(SpriteOutline, TheSpriteOutlinesItsOwnRectangleWithItsOwnExtrusion)
{
    ScopedTextureCaps caps(2, false);
    Texture2DPointer texture = NewTexture2D("Sheet");
    texture->InitTexture(32, 16, kTexFormatRGBA32, 0, 1, 0);
    const std::vector<uint8_t> pixels = Region(32, 16, Square(20, 4, 8));
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
    auto* sprite = static_cast<Sprite*>(
        ClassRegistry::CreateObject(Sprite::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    sprite->SetRect(Rectf(16, 0, 16, 16));
    sprite->SetPixelsToUnits(8);
    sprite->SetExtrude(3);
    sprite->GetRenderDataForWriting().texture = PPtr<Texture2D>(texture.get());
    std::vector<std::vector<Vector2f>> own;
    std::vector<std::vector<Vector2f>> explicitThree;
    sprite->GenerateOutline(200, true, -1, own, 0.25f);
    sprite->GenerateOutline(200, true, 3, explicitThree, 0.25f);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own, explicitThree);
    // The square spans 4 .. 12 of the 16-pixel rectangle; dilated by 3 and pushed out it reaches
    // the rectangle's edges, 8 pixels (one unit) from its centre, and no further.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const Vector2f& point : own[0])
    {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        EXPECT_LE(std::fabs(point.y), 1.0f);
    }
    EXPECT_FLOAT_EQ(minX, -1.0f);
    EXPECT_FLOAT_EQ(maxX, 1.0f);
    DeleteObject(sprite);
}
} // namespace sprite_outline_tests
