// The shape classes: sanitised box and circle numbers, the validity test of polygon shapes, box,
// circle and edge fixtures under their transforms, and polygon paths cut into convex pieces.
#include "Tests/Physics2D/Collider2DFixture.h"

#include "Modules/Physics2D/PolygonShapeValidity.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/GameObjectBounds.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tests/Support/ConsoleCapture.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The even-odd rule over closed paths, as the tessellation fills them.
bool InsidePaths(const std::vector<std::vector<Vector2f>>& paths, const Vector2f& p)
{
    bool inside = false;
    for (const std::vector<Vector2f>& path : paths)
    {
        for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
        {
            const Vector2f& a = path[i];
            const Vector2f& b = path[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}
} // namespace

TEST_F(Collider2DTest, TheConsistencyCheckSanitisesBoxAndCircleNumbers)
{
    struct Case
    {
        Vector2f size;
        Vector2f center;
        Vector2f expectedSize;
        Vector2f expectedCenter;
    };
    const Case boxes[] = {
        {Vector2f(kNaN, 3.0f), Vector2f(kInf, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f)},
        {Vector2f(0.0f, -2.0f), Vector2f(1.0f, kNaN), Vector2f(0.0001f, 0.0001f), Vector2f(0.0f, 0.0f)},
        {Vector2f(2.0f, 3.0f), Vector2f(1.0f, -1.0f), Vector2f(2.0f, 3.0f), Vector2f(1.0f, -1.0f)},
    };
    GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& box = AddBox(*object);
    for (const Case& c : boxes)
    {
        box.SetSize(c.size);
        box.SetCenter(c.center);
        box.CheckConsistency();
        EXPECT_EQ(box.GetSize(), c.expectedSize);
        EXPECT_EQ(box.GetCenter(), c.expectedCenter);
    }
    auto& circle = AddCollider<CircleCollider2D>(*MakeObject(Vector3f(0.0f, 0.0f, 0.0f)), "CircleCollider2D");
    const std::pair<float, float> radii[] = {{2.0e6f, 1.0e6f}, {-1.0f, 0.0001f}, {kNaN, 0.0001f}, {0.25f, 0.25f}};
    for (auto [radius, expected] : radii)
    {
        circle.SetRadius(radius);
        circle.CheckConsistency();
        EXPECT_FLOAT_EQ(circle.GetRadius(), expected);
    }
}

TEST(PolygonShapeValidity, AcceptsProperConvexPolygonsOnly)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2f> points;
        bool valid;
    };
    const Case cases[] = {
        {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine convex points",
         {{2, 0}, {1.5f, 1.3f}, {0.3f, 2}, {-1, 1.7f}, {-2, 0.7f}, {-1.9f, -0.7f}, {-1, -1.7f}, {0.3f, -2}, {1.5f, -1.3f}},
         false},
        {"two of four points 0.04 apart weld into a triangle", {{0, 0}, {1, 0}, {1.04f, 0}, {0, 1}}, true},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"collapsed to a point", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, false},
        {"a triangle of sides 0.01, which the library keeps", {{0, 0}, {0.01f, 0}, {0, 0.01f}}, true},
        {"seven points, two 0.02 apart, which the library keeps apart and cannot close",
         {{2.27795078e-41f, 0}, {0.152428702f, 0.12720491f}, {-0.11875017f, 1.00174809f}, {-2.00279665f, 1.00469184f},
          {-2, -2}, {0.023715416f, -1.78830772e-09f}, {2.93873588e-39f, 0}},
         false},
        {"area below the float epsilon", {{0, 0}, {0.2f, 0}, {0.1f, 0.000001f}}, false},
        {"long thin sliver with area", {{0, 0}, {1000, 0}, {500, 0.0000001f}}, true},
        {"a NaN corner", {{0, 0}, {1, 0}, {kNaN, 1}, {0, 1}}, false},
        {"a sliver along the diagonal whose area rounds above the epsilon only from the origin",
         {{4.2e-45f, 5.6e-45f}, {-1, -1}, {1.00000036f, 1}, {4.17221599e-08f, 4.17232506e-08f}},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidPolygonShape(c.points.data(), static_cast<int32_t>(c.points.size())), c.valid);
    }
}

TEST_F(Collider2DTest, SimpleShapesBuildUnderTheirTransforms)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        // Adds the collider and answers it.
        std::function<Collider2D&(GameObject&)> add;
        size_t fixtures;
        FixtureBounds expected;
    };
    const Case cases[] = {
        // Mirrored corners make a clockwise box; the hull test and the library take it anyway.
        {"box mirrored by a negative scale", Vector3f(-1.0f, 1.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& { return AddBox(o, Vector2f(2.0f, 1.0f), Vector2f(1.0f, 0.0f)); }, 1,
         {Vector2f(-2.0f, -0.5f), Vector2f(0.0f, 0.5f)}},
        {"box that scale squashes to a line", Vector3f(1.0f, 0.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& { return AddBox(o); }, 0, {}},
        {"circle of radius 2 under scale (1000000, 1) clamps to 1000000", Vector3f(1000000.0f, 1.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& {
             auto& circle = AddCollider<CircleCollider2D>(o, "CircleCollider2D");
             circle.SetRadius(2.0f);
             circle.Recreate(true, nullptr);
             return circle;
         },
         1, {Vector2f(-1000000.0f, -1000000.0f), Vector2f(1000000.0f, 1000000.0f)}},
        {"circle of radius 0.5 under scale (2, -3, 5) is 1.5", Vector3f(2.0f, -3.0f, 5.0f),
         [this](GameObject& o) -> Collider2D& { return AddCollider<CircleCollider2D>(o, "CircleCollider2D"); }, 1,
         {Vector2f(-1.5f, -1.5f), Vector2f(1.5f, 1.5f)}},
        {"reset edge spans (-0.5, 0) to (0.5, 0)", Vector3f(1.0f, 1.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& { return AddCollider<EdgeCollider2D>(o, "EdgeCollider2D"); }, 1,
         {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)}},
        // The middle point lies within 0.007 of the first and goes; two segments stay of three.
        {"edge drops a point too near the one before", Vector3f(1.0f, 1.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& {
             auto& edge = AddCollider<EdgeCollider2D>(o, "EdgeCollider2D");
             const Vector2f points[] = {{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}};
             EXPECT_TRUE(edge.SetPoints(points, 4));
             return edge;
         },
         2, {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f)}},
        {"edge whose second point is too near has none", Vector3f(1.0f, 1.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& {
             auto& edge = AddCollider<EdgeCollider2D>(o, "EdgeCollider2D");
             const Vector2f points[] = {{0, 0}, {0.005f, 0}};
             EXPECT_TRUE(edge.SetPoints(points, 2));
             return edge;
         },
         0, {}},
        {"edge with a point that is not finite has none", Vector3f(1.0f, 1.0f, 1.0f),
         [this](GameObject& o) -> Collider2D& {
             auto& edge = AddCollider<EdgeCollider2D>(o, "EdgeCollider2D");
             const Vector2f points[] = {{0, 0}, {1, 0}, {kInf, 2}};
             EXPECT_TRUE(edge.SetPoints(points, 3));
             return edge;
         },
         0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
        object->GetTransform()->SetLocalScale(c.scale);
        Collider2D& collider = c.add(*object);
        ASSERT_EQ(collider.GetFixtures().size(), c.fixtures);
        if (c.fixtures == 0)
            continue;
        const FixtureBounds bounds = BoundsOfFixtures(collider);
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(c.expected.max.x));
        EXPECT_NEAR(bounds.min.x, c.expected.min.x, tolerance);
        EXPECT_NEAR(bounds.min.y, c.expected.min.y, tolerance);
        EXPECT_NEAR(bounds.max.x, c.expected.max.x, tolerance);
        EXPECT_NEAR(bounds.max.y, c.expected.max.y, tolerance);
    }
    GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    auto& edge = AddCollider<EdgeCollider2D>(*object, "EdgeCollider2D");
    const Vector2f one[] = {{3, 3}};
    EXPECT_FALSE(edge.SetPoints(one, 1));
    EXPECT_EQ(edge.GetPoints().size(), 2u);
}

TEST_F(Collider2DTest, PolygonPathsBecomeConvexPiecesThatCoverTheOutlineAndLeaveHolesOpen)
{
    const std::vector<Vector2f> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::vector<Vector2f> outer = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    const std::vector<Vector2f> inner = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const std::vector<Vector2f> far = {{0, 0}, {2000000, 0}, {0, 1}};
    struct Case
    {
        const char* name;
        std::vector<std::vector<Vector2f>> paths;
        // The paths the fixtures must cover; the pieces cover exactly those.
        std::vector<std::vector<Vector2f>> covered;
        size_t minFixtures;
    };
    const Case cases[] = {
        {"an L shape", {ell}, {ell}, 2},
        {"a path inside another cuts a hole", {outer, inner}, {outer, inner}, 4},
        {"a first path of 2 points gives nothing", {{{0, 0}, {1, 0}}, outer}, {}, 0},
        {"a path reaching 2000000 from the body is left out", {far, outer}, {outer}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolygonCollider2D& polygon = AddPolygon(*MakeObject(Vector3f(0.0f, 0.0f, 0.0f)), c.paths);
        EXPECT_GE(polygon.GetFixtures().size(), c.minFixtures);
        if (c.minFixtures == 0)
        {
            EXPECT_TRUE(polygon.GetFixtures().empty());
        }
        for (const b2Fixture* fixture : polygon.GetFixtures())
        {
            const Shape2D shape = GetFixtureShape2D(*fixture);
            EXPECT_EQ(shape.kind, Shape2DKind::Polygon);
            EXPECT_LE(shape.vertexCount, 8);
        }
        // Cell centres of a half-unit grid, none on a path.
        for (float x = -2.75f; x < 3.5f; x += 0.5f)
        {
            for (float y = -2.75f; y < 3.5f; y += 0.5f)
            {
                const Vector2f p(x, y);
                EXPECT_EQ(polygon.OverlapPoint(p), !c.covered.empty() && InsidePaths(c.covered, p))
                    << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(Collider2DTest, APolygonResetsToAPentagonAndSetsPathsWithinItsPathsOnly)
{
    PolygonCollider2D& polygon = AddCollider<PolygonCollider2D>(*MakeObject(Vector3f(0.0f, 0.0f, 0.0f)), "PolygonCollider2D");
    const Polygon2D& poly = polygon.GetPolygon();
    ASSERT_EQ(poly.GetPathCount(), 1u);
    ASSERT_EQ(poly.GetPath(0).size(), 5u);
    EXPECT_NEAR(poly.GetPath(0)[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(poly.GetPath(0)[0].y, 1.0f, 1e-6f);
    // Clockwise from the top: the second point lies right of the centre.
    EXPECT_GT(poly.GetPath(0)[1].x, 0.9f);
    EXPECT_EQ(polygon.GetFixtures().size(), 1u);

    Polygon2D& writable = polygon.GetPolygonForWriting();
    const Vector2f triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    for (int32_t index : {1, -1})
    {
        ConsoleCapture console;
        writable.SetPath(index, triangle, 3);
        EXPECT_TRUE(console.Contains("Failed setting path. Index is out of bounds.")) << index;
        EXPECT_EQ(writable.GetPathCount(), 1u);
        EXPECT_EQ(writable.GetPath(0).size(), 5u);
    }
    writable.SetPathCount(0);
    writable.SetPath(0, triangle, 3);
    ASSERT_EQ(writable.GetPathCount(), 1u);
    EXPECT_EQ(writable.GetPath(0).size(), 3u);
}

TEST_F(Collider2DTest, SmartResetsSizeTheShapesFromTheGameObjectsBounds)
{
    struct Case
    {
        const char* name;
        bool withMesh;
        Vector3f center;
        Vector3f extent;
        Vector2f boxSize;
        Vector2f center2D;
        float circleRadius;
        float pentagonRadius;
    };
    const Case cases[] = {
        {"bounds centred at (2, 3) with extents (1, 4)", true, Vector3f(2, 3, 0), Vector3f(1, 4, 0), Vector2f(2, 8),
         Vector2f(2, 3), 4.0f, 4.0f},
        {"bounds with extents (2, 0.5)", true, Vector3f(0, 0, 0), Vector3f(2, 0.5f, 0), Vector2f(4, 1), Vector2f(0, 0),
         2.0f, 2.0f},
        {"no renderer and no mesh", false, Vector3f(), Vector3f(), Vector2f(1, 1), Vector2f(0, 0), 0.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
        Mesh* mesh = nullptr;
        if (c.withMesh)
        {
            mesh = NewUnawakenedEngineObject<Mesh>();
            mesh->SetLocalAABB(AABB(c.center, c.extent));
            static_cast<MeshFilter*>(AddComponentByName(*object, "MeshFilter", nullptr))->SetSharedMesh(PPtr<Mesh>(mesh));
        }
        auto& box = AddCollider<BoxCollider2D>(*object, "BoxCollider2D");
        EXPECT_EQ(box.GetSize(), c.boxSize);
        EXPECT_EQ(box.GetCenter(), c.center2D);
        auto& circle = AddCollider<CircleCollider2D>(*object, "CircleCollider2D");
        EXPECT_FLOAT_EQ(circle.GetRadius(), c.circleRadius);
        EXPECT_EQ(circle.GetCenter(), c.center2D);
        auto& edge = AddCollider<EdgeCollider2D>(*object, "EdgeCollider2D");
        ASSERT_EQ(edge.GetPoints().size(), 2u);
        const float half = c.withMesh ? c.extent.x : 0.5f;
        EXPECT_EQ(edge.GetPoints()[0], Vector2f(c.center2D.x - half, c.center2D.y));
        EXPECT_EQ(edge.GetPoints()[1], Vector2f(c.center2D.x + half, c.center2D.y));
        EXPECT_EQ(edge.GetFixtures().size(), 1u);
        auto& polygon = AddCollider<PolygonCollider2D>(*object, "PolygonCollider2D");
        const Polygon2D::Path& pentagon = polygon.GetPolygon().GetPath(0);
        ASSERT_EQ(pentagon.size(), 5u);
        EXPECT_NEAR(pentagon[0].x, c.center2D.x, 1e-5f);
        EXPECT_NEAR(pentagon[0].y, c.center2D.y + c.pentagonRadius, 1e-5f);
        DestroyObjectChecked(object, true);
        roots.erase(std::find(roots.begin(), roots.end(), object));
        if (mesh != nullptr)
            DeleteObject(mesh);
    }
}

TEST_F(Collider2DTest, TheCollidersFileLayouts)
{
    const std::vector<std::string> shared = {
        "m_GameObject PPtr<GameObject> 8 0x10041 v1", "m_Enabled UInt8 1 0x101 v1 align",
        "m_Material PPtr<PhysicsMaterial2D> 8 0x0 v1", "m_IsTrigger bool 1 0x0 v1 align"};
    const std::pair<const char*, std::vector<std::string>> layouts[] = {
        {"BoxCollider2D", {"m_Size Vector2f 8 0x200000 v1", "m_Center Vector2f 8 0x200000 v1"}},
        {"CircleCollider2D", {"m_Radius float 4 0x0 v1", "m_Center Vector2f 8 0x200000 v1"}},
        {"EdgeCollider2D", {"m_Points vector -1 0x0 v1"}},
        {"PolygonCollider2D", {"m_Poly Polygon2D -1 0x0 v1"}},
    };
    GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    for (const auto& [name, own] : layouts)
    {
        SCOPED_TRACE(name);
        std::vector<std::string> expected = shared;
        expected.insert(expected.end(), own.begin(), own.end());
        std::vector<std::string> lines = DescribeTypeTreeChildren(*AddComponentByName(*object, name, nullptr));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind(std::string("Base ") + name, 0), 0u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
    }
}

// A polygon over a sprite takes the sprite's outline; a sprite whose pixels are all clear has
// none, and the polygon falls back to a pentagon over the sprite renderer's bounds.
TEST_F(Collider2DTest, APolygonOverASpriteTakesItsOutlineOrWithoutOneTheBoundsPentagon)
{
    Texture2D* texture = NewUnawakenedEngineObject<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
    Sprite* sprite = NewUnawakenedEngineObject<Sprite>();
    sprite->SetRect(Rectf(0, 0, 8, 8));
    sprite->SetPixelsToUnits(2.0f);
    sprite->GetRenderDataForWriting().texture = PPtr<Texture2D>(texture);
    for (bool opaque : {true, false})
    {
        SCOPED_TRACE(opaque ? "opaque sprite" : "clear sprite");
        std::fill_n(texture->GetRawImageData(), 8 * 8 * 4, uint8_t(opaque ? 255 : 0));
        GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
        auto* renderer = static_cast<SpriteRenderer*>(AddComponentByName(*object, "SpriteRenderer", nullptr));
        ASSERT_NE(renderer, nullptr);
        renderer->SetSprite(sprite->GetInstanceID());
        AABB bounds;
        ASSERT_TRUE(GetGameObjectLocalAABB(*object, bounds));
        const float radius = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
        EXPECT_NEAR(radius, 2.0f, 1e-5f);

        auto& polygon = AddCollider<PolygonCollider2D>(*object, "PolygonCollider2D");
        ASSERT_EQ(polygon.GetPolygon().GetPathCount(), 1u);
        const Polygon2D::Path& path = polygon.GetPolygon().GetPath(0);
        if (opaque)
        {
            // The outline runs round the whole rectangle, 4 units a side.
            ASSERT_GE(path.size(), 4u);
            for (const Vector2f& point : path)
            {
                EXPECT_LE(std::fabs(point.x - bounds.m_Center.x), radius + 1e-4f);
                EXPECT_LE(std::fabs(point.y - bounds.m_Center.y), radius + 1e-4f);
            }
            EXPECT_TRUE(polygon.OverlapPoint(Vector2f(bounds.m_Center.x + 1.5f, bounds.m_Center.y - 1.5f)));
        }
        else
        {
            ASSERT_EQ(path.size(), 5u);
            EXPECT_NEAR(path[0].x, bounds.m_Center.x, 1e-5f);
            EXPECT_NEAR(path[0].y, bounds.m_Center.y + radius, 1e-5f);
        }
        DestroyObjectChecked(object, true);
        roots.erase(std::find(roots.begin(), roots.end(), object));
    }
    DeleteObject(sprite);
    DeleteObject(texture);
}
