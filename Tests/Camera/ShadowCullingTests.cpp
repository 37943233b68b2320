// The per-camera shadow record, the receiver test and the caster filter.
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tests/Camera/CullingFixture.h"

#include <gtest/gtest.h>

namespace
{
class ShadowCullingTest : public CameraCullingTest
{
protected:
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        m_Quality.Reset();
        m_Quality.GetLevels().resize(1);
        m_Quality.SetCurrentIndexForLoading(0);
        m_Quality.GetLevels()[0].shadowDistance = 20.0f;
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);
    }
    void TearDown() override
    {
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        CameraCullingTest::TearDown();
    }
    QualitySetting& Level() { return m_Quality.GetLevels()[0]; }

    ShadowCullContext Init(Camera& camera)
    {
        ShadowCullContext context;
        ShadowCullContext::InitForCamera(camera, camera.GetPosition(), nullptr, 0, false, m_Results, context);
        return context;
    }

    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    CullResults m_Results;
};

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return CompareApproximately(a, b, 1e-4f);
}
} // namespace

TEST_F(ShadowCullingTest, APerspectiveCameraKeepsItsMatrixAnOrthographicOneIsRebuilt)
{
    Camera* perspective = MakeCamera("Perspective", 0.0f, true, [](Camera& c) { c.SetFar(100.0f); });
    const ShadowCullContext fromPerspective = Init(*perspective);
    EXPECT_TRUE(SameMatrix(fromPerspective.cullingViewProjection, perspective->GetWorldToClipMatrix()));
    EXPECT_FLOAT_EQ(fromPerspective.shadowDistance, 20.0f);
    EXPECT_FLOAT_EQ(fromPerspective.shadowDistanceRatio, 0.2f);
    // The near and far planes are rebuilt across the view axis; the far one at the distance.
    EXPECT_NEAR(fromPerspective.planesToShadowDistance[kPlaneFar].GetDistanceToPoint(Vector3f(0, 0, 19.9f)), 0.1f, 1e-4f);
    EXPECT_NEAR(fromPerspective.planesToCameraFar[kPlaneFar].GetDistanceToPoint(Vector3f(0, 0, 99.0f)), 1.0f, 1e-3f);

    // An orthographic camera whose projection was replaced: its far corners are no perspective
    // scaling of its near ones, so the culling matrix comes from its own projection.
    Camera* orthographic = MakeCamera("Orthographic", 0.0f, true, [](Camera& c) {
        c.SetOrthographic(true);
        c.SetOrthographicSize(5.0f);
    });
    Matrix4x4f custom;
    custom.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 30.0f);
    orthographic->SetProjectionMatrix(custom);
    const ShadowCullContext fromOrthographic = Init(*orthographic);
    const Matrix4x4f rebuilt =
        orthographic->GetProjectionWithPlanes(orthographic->GetNear(), orthographic->GetFar()) *
        orthographic->GetWorldToCameraMatrix();
    EXPECT_TRUE(SameMatrix(fromOrthographic.cullingViewProjection, rebuilt));
    EXPECT_FALSE(SameMatrix(fromOrthographic.cullingViewProjection, orthographic->GetWorldToClipMatrix()));
    Matrix4x4f inverse;
    Matrix4x4f::InvertGeneral(rebuilt, inverse);
    EXPECT_TRUE(SameMatrix(fromOrthographic.clipToWorld, inverse));

    // A singular matrix gives whatever the general inverse leaves, without complaint.
    Camera* flat = MakeCamera("Flat", 0.0f);
    Matrix4x4f zero;
    zero.SetZero();
    flat->SetProjectionMatrix(zero);
    const ShadowCullContext fromFlat = Init(*flat);
    EXPECT_FLOAT_EQ(fromFlat.shadowDistance, 20.0f);
}

TEST_F(ShadowCullingTest, TheFadeSphereExistsOnlyWithStableFit)
{
    Camera* camera = MakeCamera("Camera", 0.0f, true, [](Camera& c) { c.SetFov(60.0f); });
    Level().shadowProjection = 0;
    const ShadowCullContext close = Init(*camera);
    EXPECT_EQ(close.usesFadeSphere, 0);
    EXPECT_FLOAT_EQ(close.fadeSphereRadius, 1e15f);

    Level().shadowProjection = 1;
    const ShadowCullContext stable = Init(*camera);
    const float k = 0.4f * (1.0f - 60.0f / 180.0f);
    EXPECT_FLOAT_EQ(ShadowFadeSphereOffset(*camera), k);
    EXPECT_EQ(stable.usesFadeSphere, 1);
    EXPECT_NEAR(stable.fadeSphereRadius, (1.0f - k) * 20.0f, 1e-4f);
    EXPECT_NEAR(Magnitude(stable.fadeSphereCenter - (camera->GetPosition() + stable.cameraForward * (k * 20.0f))), 0.0f,
                1e-4f);
}

TEST_F(ShadowCullingTest, ReceiversAreInRangeByTheFarPlaneOrByTheSphere)
{
    Camera* camera = MakeCamera("Camera", 0.0f);
    const struct
    {
        const char* name;
        int32_t projection;
        Vector3f center;
        bool expected;
    } rows[] = {
        {"close fit, inside the distance", 0, Vector3f(0, 0, 10), true},
        {"close fit, straddling it", 0, Vector3f(0, 0, 20.4f), true},
        {"close fit, beyond it", 0, Vector3f(0, 0, 21), false},
        {"close fit, far aside but not beyond", 0, Vector3f(500, 0, 5), true},
        {"stable fit, centre in the sphere", 1, Vector3f(0, 0, 10), true},
        {"stable fit, box touching the sphere", 1, Vector3f(0, 0, 20.3f), true},
        {"stable fit, far aside", 1, Vector3f(500, 0, 5), false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Level().shadowProjection = row.projection;
        const ShadowCullContext context = Init(*camera);
        EXPECT_EQ(ShadowCullContext::IsReceiverInShadowRange(context, AABB(row.center, Vector3f(0.5f, 0.5f, 0.5f))),
                  row.expected);
    }
}

TEST_F(ShadowCullingTest, CastersPassByFlagLightmapLayerAndLayerDistance)
{
    Camera* camera = MakeCamera("Camera", 0.0f);
    float distances[32] = {};
    distances[3] = 5.0f;
    camera->SetLayerCullDistances(distances);
    const ShadowCullContext planar = Init(*camera);
    camera->SetLayerCullSpherical(true);
    const ShadowCullContext spherical = Init(*camera);

    const struct
    {
        const char* name;
        bool casts;
        int32_t lightmapIndex;
        bool excludeLightmapped;
        int32_t layer;
        uint32_t layerMask;
        Vector3f center;
        bool sphericalDistances;
        bool expected;
    } rows[] = {
        {"casting", true, -1, true, 0, 0xFFFFFFFFu, Vector3f(0, 0, 10), false, true},
        {"not casting", false, -1, true, 0, 0xFFFFFFFFu, Vector3f(0, 0, 10), false, false},
        {"lightmapped, excluded", true, 3, true, 0, 0xFFFFFFFFu, Vector3f(0, 0, 10), false, false},
        {"lightmapped, kept with dual lightmaps", true, 3, false, 0, 0xFFFFFFFFu, Vector3f(0, 0, 10), false, true},
        {"index 254 is not 255", true, 254, true, 0, 0xFFFFFFFFu, Vector3f(0, 0, 10), false, false},
        {"layer masked by the light", true, -1, true, 2, ~(1u << 2), Vector3f(0, 0, 10), false, false},
        {"layer distance, planar, near", true, -1, true, 3, 0xFFFFFFFFu, Vector3f(30, 0, 4), false, true},
        {"layer distance, planar, far", true, -1, true, 3, 0xFFFFFFFFu, Vector3f(0, 0, 6), false, false},
        {"layer distance, spherical, aside", true, -1, true, 3, 0xFFFFFFFFu, Vector3f(30, 0, 4), true, false},
        {"layer distance, spherical, near", true, -1, true, 3, 0xFFFFFFFFu, Vector3f(0, 3, 3), true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CullTestRenderer renderer("Caster", row.layer);
        renderer.SetCastShadows(row.casts);
        renderer.SetLightmapIndex(row.lightmapIndex);
        RendererNode node;
        node.renderer = &renderer;
        node.layer = row.layer;
        const ShadowCasterFilter filter{row.sphericalDistances ? &spherical : &planar, row.excludeLightmapped,
                                        row.layerMask};
        const AABB box(row.center, Vector3f(0.1f, 0.1f, 0.1f));
        EXPECT_EQ(ShadowCasterCulling::PassesCasterFilter(filter, node, box), row.expected);
    }
}
