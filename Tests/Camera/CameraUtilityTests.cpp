// Viewport rounding and flipping, and the device matrices a scope puts back.
#include "Runtime/Camera/CameraUtility.h"

#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CameraUtility, RoundRectToPixelsRoundsTheOriginAndTheFarEdges)
{
    struct Case
    {
        Rectf rect;
        RectInt expected;
    };
    const Case cases[] = {
        {Rectf(2.5f, -0.7f, 3.2f, 4.9f), RectInt{3, -1, 3, 5}},
        {Rectf(0.4f, 0.6f, 10.2f, 10.2f), RectInt{0, 1, 11, 10}},
        // Adjacent halves meet: the far edge of one is the origin of the next.
        {Rectf(0.0f, 0.0f, 10.5f, 1.0f), RectInt{0, 0, 11, 1}},
        {Rectf(10.5f, 0.0f, 10.5f, 1.0f), RectInt{11, 0, 10, 1}},
        // A far edge left of zero stays left of the origin rather than wrapping.
        {Rectf(-5.0f, -5.0f, 2.0f, 2.0f), RectInt{-5, -5, 2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundRectToPixels(c.rect), c.expected) << c.rect.x << " " << c.rect.y;
}

TEST(CameraUtility, FlipRectForRenderTargetFlipsOnlyAnInvertedProjectionOnTheScreen)
{
    SetRenderingSize(200, 100);
    RecordingGfxDevice device;
    struct Case
    {
        RectInt rect;
        RectInt expected;
    };
    // An OpenGL-convention device keeps its rectangles while the projection is not inverted.
    RectInt kept{0, 10, 20, 30};
    FlipRectForRenderTarget(device, kept);
    EXPECT_EQ(kept, (RectInt{0, 10, 20, 30}));
    device.SetInvertProjectionMatrix(true);
    const Case cases[] = {
        {RectInt{0, 10, 20, 30}, RectInt{0, 60, 20, 30}},
        {RectInt{5, 0, 10, 100}, RectInt{5, 0, 10, 100}},
        // Entirely past the flipped height: nothing of it is left.
        {RectInt{0, 120, 10, 10}, RectInt{0, 0, 10, 0}},
    };
    for (const Case& c : cases)
    {
        RectInt rect = c.rect;
        FlipRectForRenderTarget(device, rect);
        EXPECT_EQ(rect, c.expected) << c.rect.y;
    }
    // Nor when drawing into a render texture.
    int texture = 0;
    device.SetActiveRenderTexture(&texture);
    RectInt intoTexture{0, 10, 20, 30};
    FlipRectForRenderTarget(device, intoTexture);
    EXPECT_EQ(intoTexture, (RectInt{0, 10, 20, 30}));
    ResetScreenState();
}

TEST(CameraUtility, AfterADeviceMatrixScopeTheClipPlanesMatchTheRestoredMatrices)
{
    RecordingGfxDevice device;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.5f, 100.0f);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, -2.0f, -5.0f));
    Matrix4x4f world;
    world.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    {
        DeviceMatrixScope scope(device);
        LoadPixelMatrix(Rectf(0.0f, 0.0f, 320.0f, 200.0f), device, true, false);
        device.SetWorldMatrix(Matrix4x4f());
        SetCameraWorldClipPlanes(device);
    }
    EXPECT_TRUE(CompareApproximately(device.projection, projection));
    EXPECT_TRUE(CompareApproximately(device.view, view));
    EXPECT_TRUE(CompareApproximately(device.world, world));
    Plane expected[kPlaneCount];
    ExtractProjectionPlanes(projection * view, expected);
    int first = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("kesto_CameraWorldClipPlanes0", first));
    for (int i = 0; i < kPlaneCount; ++i)
    {
        const float* stored = device.GetBuiltinParamValues().vectors[first + i];
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(stored[k], expected[i].GetPtr()[k], 1e-5f) << "plane " << i << " component " << k;
    }
    // The near plane faces the way the camera looks and passes the near distance.
    EXPECT_NEAR(expected[kPlaneNear].GetDistanceToPoint(Vector3f(-1.0f, 2.0f, 5.0f - 0.5f)), 0.0f, 1e-4f);
}

TEST(CameraUtility, FullTargetOrthoAndPixelMatricesMapTheirRectangleToClipSpace)
{
    RecordingGfxDevice device;
    LoadFullTargetOrtho(false, device);
    Vector3f corner;
    ASSERT_TRUE(device.projection.PerspectiveMultiplyPoint3(Vector3f(1.0f, 1.0f, 0.0f), corner));
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    LoadPixelMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f), device, true, false);
    ASSERT_TRUE(device.projection.PerspectiveMultiplyPoint3(Vector3f(10.0f, 70.0f, 0.0f), corner));
    EXPECT_NEAR(corner.x, -1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    // No device here needs half-texel offsets.
    EXPECT_EQ(GetHalfTexelOffset(device, true), Vector2f(0.0f, 0.0f));
}
