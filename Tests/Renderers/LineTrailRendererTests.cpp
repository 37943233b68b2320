#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Renderers/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace line_trail_tests
{
constexpr float kEpsilon = 1e-5f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEpsilon);
    EXPECT_NEAR(actual.y, expected.y, kEpsilon);
    EXPECT_NEAR(actual.z, expected.z, kEpsilon);
}

struct BuiltStrip
{
    std::vector<StripVertex> vertices;
    StripBounds bounds;
};

// Builds with the identity as camera matrix: world and camera space coincide.
BuiltStrip Build(const std::vector<Vector3f>& points, float startWidth = 1.0f, float endWidth = 1.0f,
                 const TrailGradient* gradient = nullptr, ColorRGBA start = ColorRGBA(), ColorRGBA end = ColorRGBA())
{
    BuiltStrip built;
    built.vertices.resize(2 * points.size());
    LineParameters parameters;
    parameters.outVertices = built.vertices.data();
    parameters.bounds = &built.bounds;
    parameters.gradient = gradient;
    parameters.startWidth = startWidth;
    parameters.endWidth = endWidth;
    parameters.startColor = start;
    parameters.endColor = end;
    BuildCameraFacingStrip(parameters, points.data(), static_cast<int>(points.size()));
    return built;
}

TEST(CameraFacingStrip, TheLastPointTakesTheSideOfTheSegmentBeforeIt)
{
    // Seen from the origin down +z, a path right then up.
    const BuiltStrip strip = Build({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
    ASSERT_EQ(strip.vertices.size(), 6u);
    ExpectNear(strip.vertices[0].position, Vector3f(0, 0.5f, 5));
    ExpectNear(strip.vertices[1].position, Vector3f(0, -0.5f, 5));
    // The last point's side comes from the upward segment (1, 0) -> (1, 1).
    ExpectNear(strip.vertices[4].position, Vector3f(0.5f, 1, 5));
    ExpectNear(strip.vertices[5].position, Vector3f(1.5f, 1, 5));
    EXPECT_EQ(strip.vertices[4].uv, Vector2f(1, 1));
    EXPECT_EQ(strip.vertices[5].uv, Vector2f(1, 0));
    EXPECT_EQ(strip.vertices[2].uv, Vector2f(0.5f, 1));
    // The bounds hold the points, not the width.
    EXPECT_EQ(strip.bounds.min, Vector3f(0, 0, 5));
    EXPECT_EQ(strip.bounds.max, Vector3f(1, 1, 5));
}

TEST(CameraFacingStrip, ALineAlongTheViewAxisCollapsesToZeroWidth)
{
    const BuiltStrip strip = Build({{0, 0, 2}, {0, 0, 5}}, 3.0f, 3.0f);
    for (const StripVertex& vertex : strip.vertices)
    {
        EXPECT_FALSE(std::isnan(vertex.position.x) || std::isnan(vertex.position.y));
        EXPECT_EQ(vertex.position.x, 0.0f);
        EXPECT_EQ(vertex.position.y, 0.0f);
    }
}

TEST(CameraFacingStrip, WidthsAndColoursRunFromStartToEnd)
{
    const BuiltStrip strip =
        Build({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}, 2.0f, 0.0f, nullptr, ColorRGBA(255, 0, 0, 255), ColorRGBA(0, 0, 255, 255));
    ExpectNear(strip.vertices[0].position, Vector3f(0, 1, 5));
    ExpectNear(strip.vertices[2].position, Vector3f(1, 0.5f, 5));
    ExpectNear(strip.vertices[4].position, Vector3f(2, 0, 5));
    EXPECT_EQ(strip.vertices[0].color, ColorRGBA(255, 0, 0, 255));
    EXPECT_EQ(strip.vertices[3].color, ColorRGBA(128, 0, 128, 255));
    EXPECT_EQ(strip.vertices[5].color, ColorRGBA(0, 0, 255, 255));

    // With a gradient its keys replace the two colours.
    TrailGradient gradient;
    for (int i = 0; i < TrailGradient::kKeyCount; ++i)
        gradient.keys[i] = ColorRGBA(static_cast<uint8_t>(60 * i), 0, 0, 255);
    const BuiltStrip colored = Build({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}, 1.0f, 1.0f, &gradient);
    EXPECT_EQ(colored.vertices[0].color, ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(colored.vertices[2].color.r, 119); // halfway: key 1, fraction 255/256 of 60 more
}

// Colours become bytes clamped to [0, 1]; a NaN channel, as a damaged file may hold, becomes 0.
TEST(CameraFacingStrip, ColoursBecomeClampedBytesAndNaNBecomesZero)
{
    const ColorRGBA bytes = ToColorRGBA(ColorRGBAf(std::nanf(""), 2.0f, -1.0f, 0.5f));
    EXPECT_EQ(bytes.r, 0);
    EXPECT_EQ(bytes.g, 255);
    EXPECT_EQ(bytes.b, 0);
    EXPECT_EQ(bytes.a, 128);
}

TEST(TrailGradient, EvaluatesInSixteenSixteenFixedPointRoundingDown)
{
    TrailGradient gradient;
    gradient.keys[0] = ColorRGBA(0, 255, 10, 0);
    gradient.keys[1] = ColorRGBA(255, 0, 10, 255);
    gradient.keys[2] = ColorRGBA(100, 100, 100, 100);
    gradient.keys[3] = ColorRGBA(0, 0, 0, 0);
    gradient.keys[4] = ColorRGBA(255, 255, 255, 255);
    struct Case
    {
        uint32_t w;
        ColorRGBA expected;
    };
    const Case cases[] = {
        {0, ColorRGBA(0, 255, 10, 0)},
        {0x8000, ColorRGBA(127, 127, 10, 127)}, // halfway between keys 0 and 1
        {0x10000, ColorRGBA(255, 0, 10, 255)},  // key 1 exactly
        {0x10040, ColorRGBA(255, 0, 10, 255)},  // below one 256th: still key 1
        {TrailGradient::kLastPosition, ColorRGBA(254, 254, 254, 254)}, // the last key only nearly
    };
    for (const Case& c : cases)
        EXPECT_EQ(gradient.Evaluate(c.w), c.expected) << std::hex << c.w;
}

class StripRendererTest : public SpriteRendererTest
{
protected:
    void SetUp() override
    {
        SpriteRendererTest::SetUp();
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        m_Time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, m_Calls);
    }
    void TearDown() override
    {
        GetCameraRegistry().SetCurrentCamera(nullptr);
        SpriteRendererTest::TearDown();
        SetGlobalManager(kDelayedCallManagerSlot, nullptr);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(m_Calls);
        DeleteObject(m_Time);
    }

    // A camera at (0, 0, -10) looking down +z, made current.
    Camera* MakeCurrentCamera()
    {
        GameObject* gameObject = Make<GameObject>();
        Transform* transform = Make<Transform>();
        Camera* camera = Make<Camera>();
        transform->SetLocalPosition(Vector3f(0, 0, -10));
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        GetCameraRegistry().SetCurrentCamera(camera);
        return camera;
    }

    void MoveTo(Renderer& renderer, const Vector3f& position)
    {
        renderer.GetGameObject()->GetTransform()->SetPosition(position);
    }

    // One frame of the renderer preparation at engine time `seconds`.
    void RunFrameAt(double seconds)
    {
        m_Time->SetTime(seconds);
        Renderer::RunQueuedUpdates();
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

TEST_F(StripRendererTest, ALineDrawsTwoVerticesPerPointOnlyWithACameraAndTwoPoints)
{
    CurrentSpriteDevice current;
    LineRenderer* line = MakeRendererObject<LineRenderer>(Vector3f(3, 0, 0));
    line->Reset();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->SetUseWorldSpace(false);
    const ShaderChannelMap channels;

    line->Render(0, channels); // no current camera
    EXPECT_EQ(current.device.vbo.acquired, 0);

    Camera* camera = MakeCurrentCamera();
    line->Render(0, channels);
    ASSERT_EQ(current.device.vbo.closed.size(), 1u);
    const ClosedBlock& block = current.device.vbo.closed[0];
    EXPECT_TRUE(block.drawn);
    EXPECT_EQ(block.channelMask, 13u);
    EXPECT_EQ(block.vertexCount, 6u);
    EXPECT_EQ(block.indexCount, 0u);
    // Camera-space vertices, brought back to the world by the camera-to-world matrix; the
    // local points moved with the transform.
    EXPECT_TRUE(SameMatrix(current.device.world, camera->GetCameraToWorldMatrix()));
    const Vector3f first = camera->GetCameraToWorldMatrix().MultiplyPoint3(
        (StripVertexAt(block, 0).position + StripVertexAt(block, 1).position) * 0.5f);
    ExpectNear(first, Vector3f(3, 0, 0));

    line->SetPositions({{0, 0, 0}});
    line->Render(0, channels);
    EXPECT_EQ(current.device.vbo.closed.size(), 1u);
}

TEST_F(StripRendererTest, LineBoundsLeaveOutTheWidthAndFollowTheSpace)
{
    LineRenderer* line = MakeRendererObject<LineRenderer>(Vector3f(10, 0, 0));
    line->Reset();
    line->SetWidths(4.0f, 4.0f);
    line->SetPositions({{0, 0, 0}, {2, 2, 0}});
    AABB world = line->GetWorldAABB();
    ExpectNear(world.m_Center, Vector3f(1, 1, 0));
    ExpectNear(world.m_Extent, Vector3f(1, 1, 0));
    ExpectNear(line->GetLocalAABB().m_Center, Vector3f(-9, 1, 0));

    // In local space moving the transform moves the whole line.
    line->SetUseWorldSpace(false);
    world = line->GetWorldAABB();
    ExpectNear(world.m_Center, Vector3f(11, 1, 0));
    MoveTo(*line, Vector3f(20, 0, 0));
    line->SetTransformDirty();
    ExpectNear(line->GetWorldAABB().m_Center, Vector3f(21, 1, 0));
}

TEST_F(StripRendererTest, LinesResetRoundTripAndClampTheirColours)
{
    LineRenderer* line = Make<LineRenderer>();
    EXPECT_TRUE(line->GetUseWorldSpace());
    EXPECT_EQ(line->GetPositions().size(), 2u);
    EXPECT_EQ(line->GetParameters().startColor, ColorRGBA(255, 255, 255, 255));
    line->SetColors(ColorRGBAf(2.0f, -1.0f, 0.5f, 1.0f), ColorRGBAf(0, 0.2f, 0, 0));
    EXPECT_EQ(line->GetParameters().startColor, ColorRGBA(255, 0, 128, 255));
    EXPECT_EQ(line->GetParameters().endColor, ColorRGBA(0, 51, 0, 0));
    line->SetWidths(0.5f, 0.25f);
    line->SetPositions({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    line->SetUseWorldSpace(false);

    const std::vector<uint8_t> bytes = WriteObjectBytes(*line);
    LineRenderer* read = Make<LineRenderer>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetPositions(), line->GetPositions());
    EXPECT_EQ(read->GetParameters().startWidth, 0.5f);
    EXPECT_EQ(read->GetParameters().endWidth, 0.25f);
    EXPECT_EQ(read->GetParameters().endColor, ColorRGBA(0, 51, 0, 0));
    EXPECT_FALSE(read->GetUseWorldSpace());
    // The stream ends with the one byte of the flag, unaligned.
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_EQ((bytes.size() - 1) % 4, 0u);
}

TEST_F(StripRendererTest, ATrailAddsPointsBeyondTheMinimumDistanceAndAgesThemOut)
{
    TrailRenderer* trail = MakeRendererObject<TrailRenderer>();
    trail->Reset();
    trail->SetTime(2.0f);
    trail->SetMinVertexDistance(1.0f);
    RunFrameAt(0.0);
    ASSERT_EQ(trail->GetPoints().size(), 1u);

    struct Step
    {
        double time;
        Vector3f position;
        size_t points;
    };
    const Step steps[] = {
        {0.5, {1.0f, 0, 0}, 1},  // exactly the minimum distance: no point
        {1.0, {1.01f, 0, 0}, 2}, // beyond it
        {1.5, {1.01f, 0, 0}, 2}, // not moving adds nothing
        {2.1, {1.01f, 0, 0}, 1}, // the first point is older than m_Time
        {3.5, {1.01f, 0, 0}, 0}, // and so is the second: points age out without movement
    };
    Vector3f position(0, 0, 0);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.time);
        if (!(step.position == position))
            MoveTo(*trail, step.position);
        position = step.position;
        RunFrameAt(step.time);
        EXPECT_EQ(trail->GetPoints().size(), step.points);
        EXPECT_EQ(trail->GetPointTimes().size(), step.points);
    }
    // Still updated every frame, though nothing moved.
    EXPECT_TRUE(trail->IsUpdateQueued());
}

TEST_F(StripRendererTest, TrailBoundsAddHalfTheLargerWidth)
{
    CurrentSpriteDevice current;
    MakeCurrentCamera();
    TrailRenderer* trail = MakeRendererObject<TrailRenderer>(Vector3f(2, 0, 0));
    trail->Reset();
    trail->SetWidths(1.0f, 3.0f);
    trail->SetMinVertexDistance(0.1f);
    RunFrameAt(0.0);
    MoveTo(*trail, Vector3f(6, 0, 0));
    RunFrameAt(0.1);
    ASSERT_EQ(trail->GetPoints().size(), 2u);
    trail->Render(0, ShaderChannelMap());
    ASSERT_EQ(current.device.vbo.closed.size(), 1u);
    EXPECT_EQ(current.device.vbo.closed[0].vertexCount, 4u);
    // The newest vertex pair sits at the object and carries the first key; the oldest the last.
    EXPECT_EQ(StripVertexAt(current.device.vbo.closed[0], 0).color, ColorRGBA(255, 255, 255, 255));
    EXPECT_LE(StripVertexAt(current.device.vbo.closed[0], 3).color.a, 1);
    const StripBounds& bounds = trail->GetStoredBounds();
    ExpectNear(bounds.min, Vector3f(0.5f, -1.5f, -1.5f));
    ExpectNear(bounds.max, Vector3f(7.5f, 1.5f, 1.5f));
    const AABB world = trail->GetWorldAABB();
    ExpectNear(world.m_Center, Vector3f(4, 0, 0));
    ExpectNear(world.m_Extent, Vector3f(3.5f, 1.5f, 1.5f));
    ExpectNear(trail->GetLocalAABB().m_Center, Vector3f(-2, 0, 0));
}

TEST_F(StripRendererTest, AnAutodestructingTrailDestroysItsObjectOnceItsTrailRanOut)
{
    TrailRenderer* trail = MakeRendererObject<TrailRenderer>();
    trail->Reset();
    trail->SetTime(1.0f);
    trail->SetAutodestruct(true);
    GameObject* gameObject = trail->GetGameObject();
    const int32_t id = gameObject->GetInstanceID();
    RunFrameAt(0.0);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_NE(DereferenceInstanceID(id), nullptr) << "one point and no trail yet: it stays";
    MoveTo(*trail, Vector3f(5, 0, 0));
    RunFrameAt(0.5);
    EXPECT_TRUE(trail->HadTrail());
    RunFrameAt(3.0);
    EXPECT_TRUE(trail->GetPoints().empty());
    // The destruction is due at once and runs with the delayed calls.
    m_Made.Forget(trail);
    m_Made.Forget(gameObject->GetTransform());
    m_Made.Forget(gameObject);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(DereferenceInstanceID(id), nullptr);
}

TEST_F(StripRendererTest, TrailsRoundTripTheirSettingsAndForgetTheTrailWithoutAutodestruct)
{
    TrailRenderer* trail = Make<TrailRenderer>();
    EXPECT_EQ(trail->GetTime(), 5.0f);
    EXPECT_FLOAT_EQ(trail->GetMinVertexDistance(), 0.1f);
    EXPECT_EQ(trail->GetColors().keys[4], ColorRGBA(255, 255, 255, 0));
    trail->SetWidths(0.5f, 2.0f);
    trail->SetAutodestruct(true);
    TrailGradient colors = trail->GetColors();
    colors.keys[2] = ColorRGBA(1, 2, 3, 4);
    trail->SetColors(colors);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*trail);
    TrailRenderer* read = Make<TrailRenderer>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetEndWidth(), 2.0f);
    EXPECT_TRUE(read->GetAutodestruct());
    EXPECT_EQ(read->GetColors().keys[2], ColorRGBA(1, 2, 3, 4));
}
} // namespace line_trail_tests
