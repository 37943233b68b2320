// Cooking and the cooked form: a box cooked as triangles and as a hull builds kit meshes of the
// library with the box's size and faces; cooking refuses geometry it cannot use; every damaged
// cooked stream is refused with its reason and builds nothing.
#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxCookedMesh.h"
#include "Kits/PhysicsKit/NxCooking.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"
#include "Tests/PhysicsKit/KitTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace
{
// Corners of the box from (-1, -2, -3) to (1, 2, 3), corner i at (±1, ±2, ±3) by its bits.
std::vector<NxVec3> BoxCorners()
{
    std::vector<NxVec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(NxVec3{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 3.0f : -3.0f});
    return corners;
}

// The twelve faces of the box, plus one triangle that repeats a corner.
std::vector<uint32_t> BoxTriangles()
{
    return {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5,
            0, 0, 1};
}

// A started SDK and cooking on the fixture's allocator and stream.
struct CookingFixture : KitFixture
{
    CookingFixture() { NxInitCooking(&allocator, &stream); }
    ~CookingFixture() { NxCloseCooking(); }

    NxMemoryStream CookBox()
    {
        const std::vector<NxVec3> corners = BoxCorners();
        const std::vector<uint32_t> triangles = BoxTriangles();
        NxTriangleMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(corners.size());
        desc.points = corners.data();
        desc.numTriangles = static_cast<uint32_t>(triangles.size() / 3);
        desc.triangles = triangles.data();
        NxMemoryStream cooked;
        EXPECT_TRUE(NxCookTriangleMesh(desc, cooked));
        return cooked;
    }
};

void ExpectNear(const NxVec3& actual, const NxVec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
} // namespace

TEST(CookedMesh, ABoxCookedAsTrianglesBuildsATreeRaysHit)
{
    CookingFixture kit;
    const long liveBefore = kit.allocator.live;
    const NxMemoryStream cooked = kit.CookBox();
    NxTriangleMesh* mesh = kit.sdk->createTriangleMesh(cooked);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(kit.sdk->getNbTriangleMeshes(), 1u);
    EXPECT_EQ(mesh->getNbVertices(), 8u);
    EXPECT_EQ(mesh->getNbTriangles(), 12u) << "the triangle that repeats a corner is dropped";
    NxVec3 low, high;
    mesh->getLocalBounds(low, high);
    ExpectNear(low, NxVec3{-1.0f, -2.0f, -3.0f});
    ExpectNear(high, NxVec3{1.0f, 2.0f, 3.0f});

    // Straight down from y = 10 onto the top face at y = 2, then a ray that passes beside.
    float fraction = -1.0f;
    ASSERT_TRUE(mesh->raycast(NxVec3{0.25f, 10.0f, 0.5f}, NxVec3{0.25f, -10.0f, 0.5f}, fraction));
    EXPECT_NEAR(fraction, 8.0f / 20.0f, 1e-5f);
    EXPECT_FALSE(mesh->raycast(NxVec3{1.5f, 10.0f, 0.0f}, NxVec3{1.5f, -10.0f, 0.0f}, fraction));

    kit.sdk->releaseTriangleMesh(*mesh);
    EXPECT_EQ(kit.sdk->getNbTriangleMeshes(), 0u);
    EXPECT_EQ(kit.allocator.live, liveBefore) << "the library's blocks of the mesh went back to the SDK's allocator";
    EXPECT_TRUE(kit.stream.errors.empty());
}

TEST(CookedMesh, PointsCookedAsAConvexMeshKeepOnlyTheirHull)
{
    CookingFixture kit;
    std::vector<NxVec3> points = BoxCorners();
    // Inner points and a repeated corner are not part of the hull.
    points.push_back(NxVec3{0.0f, 0.0f, 0.0f});
    points.push_back(NxVec3{0.5f, -1.0f, 2.0f});
    points.push_back(points[3]);
    NxConvexMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(points.size());
    desc.points = points.data();
    NxMemoryStream cooked;
    ASSERT_TRUE(NxCookConvexMesh(desc, cooked));
    NxConvexMesh* mesh = kit.sdk->createConvexMesh(cooked);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(kit.sdk->getNbConvexMeshes(), 1u);
    EXPECT_EQ(mesh->getNbVertices(), 8u);
    NxVec3 low, high;
    mesh->getLocalBounds(low, high);
    ExpectNear(low, NxVec3{-1.0f, -2.0f, -3.0f});
    ExpectNear(high, NxVec3{1.0f, 2.0f, 3.0f});
    // A stream of one kind does not build the other.
    EXPECT_EQ(kit.sdk->createTriangleMesh(cooked), nullptr);
    kit.sdk->releaseConvexMesh(*mesh);
    EXPECT_EQ(kit.sdk->getNbConvexMeshes(), 0u);
}

TEST(CookedMesh, CookingRefusesGeometryItCannotUse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CookingFixture kit;
    const std::vector<NxVec3> corners = BoxCorners();
    const std::vector<uint32_t> triangles = BoxTriangles();
    struct Case
    {
        const char* name;
        std::vector<NxVec3> points;
        std::vector<uint32_t> triangles;
        const char* report;
    };
    std::vector<NxVec3> withNaN = corners;
    withNaN[5].y = nan;
    const std::vector<Case> cases = {
        {"a point that is not finite", withNaN, triangles, "cookTriangleMesh: a point is not finite"},
        {"an index past the points", corners, {0, 1, 8}, "cookTriangleMesh: a triangle names a point past the points"},
        {"only triangles that repeat a point", corners, {0, 0, 1, 2, 3, 2}, "cookTriangleMesh: every triangle repeats a point"},
        {"no triangles", corners, {}, "cookTriangleMesh: the mesh has no triangles or too few points"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kit.stream.errors.clear();
        NxTriangleMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(c.points.size());
        desc.points = c.points.data();
        desc.numTriangles = static_cast<uint32_t>(c.triangles.size() / 3);
        desc.triangles = c.triangles.empty() ? nullptr : c.triangles.data();
        NxMemoryStream cooked;
        EXPECT_FALSE(NxCookTriangleMesh(desc, cooked));
        EXPECT_EQ(cooked.getSize(), 0u);
        ASSERT_EQ(kit.stream.errors.size(), 1u);
        EXPECT_EQ(kit.stream.errors[0], std::string("1 ") + c.report);
    }

    // Points on one line have no hull.
    kit.stream.errors.clear();
    const std::vector<NxVec3> line = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    NxConvexMeshDesc convex;
    convex.numVertices = 4;
    convex.points = line.data();
    NxMemoryStream cooked;
    EXPECT_FALSE(NxCookConvexMesh(convex, cooked));
    EXPECT_EQ(kit.stream.errors, std::vector<std::string>{"1 cookConvexMesh: the points span no more than a line"});

    // Without cooking started nothing is cooked.
    NxCloseCooking();
    convex.points = corners.data();
    EXPECT_FALSE(NxCookConvexMesh(convex, cooked));
    NxInitCooking(&kit.allocator, &kit.stream);
}

TEST(CookedMesh, DamagedStreamsAreRefusedWithTheirReason)
{
    CookingFixture kit;
    const NxMemoryStream sound = kit.CookBox();
    const std::vector<uint8_t> bytes(sound.getData(), sound.getData() + sound.getSize());
    const auto putWord = [](std::vector<uint8_t>& b, size_t at, uint32_t word) { std::memcpy(&b[at], &word, 4); };
    const auto putFloat = [](std::vector<uint8_t>& b, size_t at, float value) { std::memcpy(&b[at], &value, 4); };
    const size_t points = kNxCookedMeshHeaderSize;
    const size_t triangles = points + 8 * sizeof(NxVec3);
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "the cooked mesh stream is shorter than its header"},
        {"cut in the header", [](auto& b) { b.resize(20); }, "the cooked mesh stream is shorter than its header"},
        {"another magic", [](auto& b) { b[0] = 'X'; }, "the bytes are not a cooked mesh stream"},
        {"another version", [&](auto& b) { putWord(b, 4, 2); }, "the cooked mesh stream has a version this kit does not read"},
        {"the convex kind", [&](auto& b) { putWord(b, 8, 1); }, "the cooked mesh stream holds another kind of mesh"},
        {"no triangles", [&](auto& b) { putWord(b, 16, 0); }, "the cooked mesh stream's triangle count does not fit its kind"},
        {"two points", [&](auto& b) { putWord(b, 12, 2); }, "the cooked mesh stream's counts are out of range"},
        {"a point count whose size overflows", [&](auto& b) { putWord(b, 12, 0xFFFFFFFFu); }, "the cooked mesh stream's counts are out of range"},
        {"a triangle count whose size overflows", [&](auto& b) { putWord(b, 16, 0x80000000u); }, "the cooked mesh stream's counts are out of range"},
        {"one byte short", [](auto& b) { b.pop_back(); }, "the cooked mesh stream's length does not match its counts"},
        {"one byte over", [](auto& b) { b.push_back(0); }, "the cooked mesh stream's length does not match its counts"},
        {"a triangle more than it holds", [&](auto& b) { putWord(b, 16, 13); }, "the cooked mesh stream's length does not match its counts"},
        {"inverted bounds", [&](auto& b) { putFloat(b, 20, 5.0f); }, "the cooked mesh stream's bounds are not finite or inverted"},
        {"infinite bounds", [&](auto& b) { putFloat(b, 40, std::numeric_limits<float>::infinity()); }, "the cooked mesh stream's bounds are not finite or inverted"},
        {"a point outside the bounds", [&](auto& b) { putFloat(b, points + 4, 7.0f); }, "a point of the cooked mesh stream lies outside its bounds"},
        {"a point that is not a number", [&](auto& b) { putFloat(b, points + 12, std::numeric_limits<float>::quiet_NaN()); }, "a point of the cooked mesh stream lies outside its bounds"},
        {"an index past the points", [&](auto& b) { putWord(b, triangles + 20, 8); }, "a triangle of the cooked mesh stream names a point past its points"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = bytes;
        c.damage(damaged);
        NxMemoryStream stream;
        stream.storeBytes(damaged.data(), damaged.size());
        kit.stream.errors.clear();
        EXPECT_EQ(kit.sdk->createTriangleMesh(stream), nullptr);
        ASSERT_EQ(kit.stream.errors.size(), 1u);
        EXPECT_EQ(kit.stream.errors[0], std::string("1 createTriangleMesh: ") + c.reason);
    }
    EXPECT_EQ(kit.sdk->getNbTriangleMeshes(), 0u);
}

// With KESTO_WRITE_COOKED_MESH_SEEDS=<corpus folder> set, writes the seed inputs of the cooked
// mesh fuzz driver (<folder>/cooked_mesh_read): a cooked box of each kind and damaged forms.
// The driver reads the first byte as the kind and the rest as the stream.
TEST(CookedMesh, FuzzSeedsWrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_COOKED_MESH_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_COOKED_MESH_SEEDS is not set";
    const std::string corpus = std::string(folder) + "/cooked_mesh_read";
    ASSERT_EQ(std::system(("mkdir -p '" + corpus + "'").c_str()), 0);
    CookingFixture kit;
    const NxMemoryStream triangles = kit.CookBox();
    const std::vector<NxVec3> corners = BoxCorners();
    NxConvexMeshDesc desc;
    desc.numVertices = 8;
    desc.points = corners.data();
    NxMemoryStream convex;
    ASSERT_TRUE(NxCookConvexMesh(desc, convex));
    const auto write = [&](const char* name, uint8_t kind, const NxMemoryStream& stream, size_t size) {
        std::FILE* out = std::fopen((corpus + "/" + name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputc(kind, out);
        std::fwrite(stream.getData(), 1, std::min(size, stream.getSize()), out);
        std::fclose(out);
    };
    write("box_triangles", 0, triangles, triangles.getSize());
    write("box_hull", 1, convex, convex.getSize());
    write("box_triangles_as_hull", 1, triangles, triangles.getSize());
    write("box_triangles_cut", 0, triangles, triangles.getSize() - 7);
    write("box_hull_header_only", 1, convex, kNxCookedMeshHeaderSize);
}
