// The camera's stored layout, its repairs on load, its matrices and conversions, and its
// warnings.
#include "Tests/Camera/CameraFixture.h"

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <cmath>

namespace
{
// Every stored field away from its default, so a field read into the wrong place shows.
void SetEveryStoredField(Camera& camera)
{
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.5f, 0.6f));
    camera.SetNear(0.5f);
    camera.SetFar(250.0f);
    camera.SetFov(45.0f);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(7.5f);
    camera.SetDepth(-3.0f);
    camera.SetCullingMask(0x00F0F0F0u);
    camera.SetRenderingPath(kRenderPathVertexLit);
    camera.SetTargetDisplay(3);
    camera.SetHDR(true);
    camera.SetUseOcclusionCulling(false);
}
} // namespace

TEST_F(CameraTest, AWrittenCameraReadsBackToTheSameBytes)
{
    Camera* written = m_Made.Make<Camera>();
    SetEveryStoredField(*written);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*written);
    Camera* read = m_Made.Make<Camera>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*read), bytes);
    EXPECT_TRUE(read->GetOrthographic());
    EXPECT_FLOAT_EQ(read->GetOrthographicSize(), 7.5f);
    EXPECT_EQ(read->GetCullingMask(), 0x00F0F0F0u);
    EXPECT_EQ(read->GetTargetDisplay(), 3u);
    EXPECT_EQ(read->GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.5f, 0.6f));
    // Behaviour part (12 bytes), flags, colour and rectangle (36), three planes and angle (12), a
    // padded bool, size, depth, mask, path (16), reference (8), display, two padded bools, 2
    // floats.
    EXPECT_EQ(bytes.size(), 12u + 36 + 12 + 4 + 16 + 8 + 4 + 4 + 8);
}

TEST_F(CameraTest, TheTypeTreeListsTheStoredFieldsInOrder)
{
    Camera* camera = m_Made.Make<Camera>();
    const std::vector<std::string> lines = DescribeTypeTreeChildren(*camera);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].rfind("Base Camera ", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " v2");
    const std::vector<std::string> own(lines.begin() + 3, lines.end());
    EXPECT_EQ(own, (std::vector<std::string>{
                       "m_ClearFlags unsigned int 4 0x800 v1",
                       "m_BackGroundColor ColorRGBA 16 0x200800 v1",
                       "m_NormalizedViewPortRect Rectf 16 0x0 v2",
                       "near clip plane float 4 0x0 v1",
                       "far clip plane float 4 0x0 v1",
                       "field of view float 4 0x800 v1",
                       "orthographic bool 1 0x0 v1 align",
                       "orthographic size float 4 0x0 v1",
                       "m_Depth float 4 0x0 v1",
                       "m_CullingMask BitField 4 0x0 v2",
                       "m_RenderingPath int 4 0x0 v1",
                       "m_TargetTexture PPtr<RenderTexture> 8 0x0 v1",
                       "m_TargetDisplay unsigned int 4 0x0 v1",
                       "m_HDR bool 1 0x0 v1",
                       "m_OcclusionCulling bool 1 0x0 v1 align",
                       "m_StereoConvergence float 4 0x0 v1",
                       "m_StereoSeparation float 4 0x0 v1",
                   }));
    EXPECT_EQ(DescribeTypeTreeChildren(*camera, "m_CullingMask"),
              (std::vector<std::string>{"m_CullingMask BitField 4 0x0 v2", "m_Bits unsigned int 4 0x400001 v1"}));
    // The field's old name reads into it.
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto orthographic = renames.find({"Camera", "orthographic"});
    ASSERT_NE(orthographic, renames.end());
    EXPECT_EQ(orthographic->second.count("is ortho graphic"), 1u);
}

TEST_F(CameraTest, LoadingRepairsOutOfRangeValues)
{
    struct Case
    {
        bool orthographic;
        float nearPlane, farPlane;
        int32_t path;
        float expectedNear, expectedFar;
        int32_t expectedPath;
    };
    const Case cases[] = {
        {false, 0.001f, 1000.0f, 7, 0.01f, 1000.0f, 2},
        {false, 0.3f, 0.305f, -5, 0.3f, 0.31f, -1},
        {false, 5.0f, 1.0f, 1, 5.0f, 5.01f, 1},
        {true, -5.0f, -6.0f, 0, -5.0f, -4.99f, 0},
        {true, 0.0f, 10.0f, 2, 0.0f, 10.0f, 2},
        {false, 0.3f, std::nanf(""), -1, 0.3f, 0.31f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.nearPlane << " " << c.farPlane << " ortho " << c.orthographic);
        Camera* stored = m_Made.Make<Camera>();
        stored->SetOrthographic(c.orthographic);
        stored->SetNear(c.nearPlane);
        stored->SetFar(c.farPlane);
        stored->SetRenderingPath(c.path);
        Camera* loaded = m_Made.Make<Camera>();
        ReadObjectBytes(*loaded, WriteObjectBytes(*stored));
        loaded->CheckConsistency();
        EXPECT_FLOAT_EQ(loaded->GetNear(), c.expectedNear);
        EXPECT_FLOAT_EQ(loaded->GetFar(), c.expectedFar);
        EXPECT_EQ(loaded->GetRenderingPathSetting(), c.expectedPath);
    }
}

TEST_F(CameraTest, ATruncatedCameraKeepsItsDefaults)
{
    Camera* stored = m_Made.Make<Camera>();
    SetEveryStoredField(*stored);
    std::vector<uint8_t> bytes = WriteObjectBytes(*stored);
    bytes.resize(12 + 4 + 16);
    Camera* loaded = m_Made.Make<Camera>();
    ReadObjectBytes(*loaded, bytes);
    // What was read before the cut is not taken either.
    EXPECT_EQ(loaded->GetClearFlags(), static_cast<uint32_t>(kCameraClearSkybox));
    EXPECT_EQ(loaded->GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(loaded->GetFar(), 1000.0f);
    EXPECT_FALSE(loaded->GetOrthographic());
}

TEST(GraphicsSettings, KeepsItsShaderReferencesInOrder)
{
    for (const std::vector<int32_t>& ids : {std::vector<int32_t>{}, std::vector<int32_t>{-42, 1001, -7}})
    {
        GraphicsSettings written(kMemManager, ObjectCreationMode::FromLoadingThread);
        for (int32_t id : ids)
            written.GetAlwaysIncludedShaders().push_back(PPtr<Shader>(id));
        const std::vector<uint8_t> bytes = WriteObjectBytes(written);
        ASSERT_EQ(bytes.size(), 4u + 8u * ids.size());
        EXPECT_EQ(bytes[0], static_cast<uint8_t>(ids.size()));
        GraphicsSettings read(kMemManager, ObjectCreationMode::FromLoadingThread);
        EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
        std::vector<int32_t> readIDs;
        for (const PPtr<Shader>& shader : read.GetAlwaysIncludedShaders())
            readIDs.push_back(shader.GetInstanceID());
        EXPECT_EQ(readIDs, ids);
    }
    GraphicsSettings settings(kMemManager, ObjectCreationMode::FromLoadingThread);
    EXPECT_EQ(DescribeTypeTreeChildren(settings, "m_AlwaysIncludedShaders.Array"),
              (std::vector<std::string>{"Array Array -1 0x0 v1", "size int 4 0x0 v1", "data PPtr<Shader> 8 0x0 v1"}));
}

// Matrices and conversions

TEST_F(CameraTest, MatricesFollowTheFieldsAndTheTransform)
{
    Camera* camera = MakeCamera("camera", 0.0f);
    Transform* transform = camera->GetGameObject()->GetTransform();
    transform->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    // Looking along the transform's z axis: a point 5 in front lies at z = -5 in camera space.
    EXPECT_TRUE(CompareApproximately(camera->GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0.0f, 0.0f, 15.0f)),
                                     Vector3f(0.0f, 0.0f, -5.0f)));
    transform->SetPosition(Vector3f(0.0f, 0.0f, 20.0f));
    EXPECT_NEAR(camera->WorldToScreenPoint(Vector3f(0.0f, 0.0f, 25.0f)).z, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 640.0f / 480.0f);
    camera->SetFov(90.0f);
    EXPECT_NEAR(camera->GetProjectionMatrix().Get(1, 1), 1.0f, 1e-5f);
    // An explicit projection with oblique terms leaves the stored non-oblique one.
    Matrix4x4f plain;
    plain.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    camera->SetProjectionMatrix(plain);
    Matrix4x4f oblique = plain;
    oblique.Get(2, 0) = 0.25f;
    camera->SetProjectionMatrix(oblique);
    EXPECT_EQ(camera->GetProjectionMatrix().Get(2, 0), 0.25f);
    Matrix4x4f expected;
    expected.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    EXPECT_TRUE(CompareApproximately(camera->GetProjectionWithNear(0.3f), expected, 1e-4f));
    EXPECT_NEAR(camera->GetProjectionNear(), 0.3f, 1e-6f);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        Rectf viewport;
    };
    const Case cases[] = {
        {"perspective full", false, Rectf(0.0f, 0.0f, 1.0f, 1.0f)},
        {"perspective inner", false, Rectf(0.25f, 0.1f, 0.5f, 0.6f)},
        {"perspective partly outside", false, Rectf(0.5f, -0.25f, 0.8f, 0.75f)},
        {"orthographic full", true, Rectf(0.0f, 0.0f, 1.0f, 1.0f)},
        {"orthographic partly outside", true, Rectf(-0.3f, 0.4f, 0.9f, 0.9f)},
    };
    const Vector3f points[] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.5f, -0.5f, 2.0f), Vector3f(-3.0f, 2.0f, -4.0f)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.name, 0.0f);
        camera->SetOrthographic(c.orthographic);
        camera->SetNormalizedViewportRect(c.viewport);
        Transform* transform = camera->GetGameObject()->GetTransform();
        transform->SetPosition(Vector3f(1.0f, 2.0f, 12.0f));
        transform->SetRotation(QuaternionFromEuler(Vector3f(0.2f, 0.3f, 0.1f)));
        for (const Vector3f& point : points)
        {
            bool projected = false;
            bool unprojected = false;
            const Vector3f screen = camera->WorldToScreenPoint(point, &projected);
            const Vector3f back = camera->ScreenToWorldPoint(screen, &unprojected);
            EXPECT_TRUE(projected && unprojected);
            EXPECT_TRUE(CompareApproximately(back, point, 1e-3f)) << back.x << " " << back.y << " " << back.z;
            // Through viewport space too.
            const Vector3f viewport = camera->WorldToViewportPoint(point);
            EXPECT_TRUE(CompareApproximately(camera->ViewportToWorldPoint(viewport), point, 1e-3f));
        }
        const Ray ray = camera->ScreenPointToRay(Vector2f(100.0f, 120.0f));
        EXPECT_NEAR(Magnitude(ray.m_Direction), 1.0f, 1e-5f);
        // The camera looks along its transform's z axis (camera space's -z).
        const Vector3f forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        if (c.orthographic)
        {
            EXPECT_TRUE(CompareApproximately(ray.m_Direction, forward, 1e-4f));
        }
        // The ray passes through what the screen point shows at any distance.
        const Vector3f far = camera->ScreenToWorldPoint(Vector3f(100.0f, 120.0f, 50.0f));
        const Vector3f toFar = far - ray.m_Origin;
        EXPECT_NEAR(Magnitude(Cross(toFar, ray.m_Direction)), 0.0f, 1e-2f);
    }
}

TEST_F(CameraTest, ADegenerateProjectionGivesZerosAndTheFallbackRay)
{
    Camera* camera = MakeCamera("degenerate", 0.0f);
    camera->GetGameObject()->GetTransform()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    Matrix4x4f zero;
    zero.SetZero();
    camera->SetProjectionMatrix(zero);
    bool ok = true;
    EXPECT_EQ(camera->WorldToScreenPoint(Vector3f(1.0f, 1.0f, 1.0f), &ok), Vector3f::zero);
    EXPECT_FALSE(ok);
    EXPECT_EQ(camera->ScreenToWorldPoint(Vector3f(10.0f, 10.0f, 5.0f), &ok), Vector3f::zero);
    EXPECT_FALSE(ok);
    const Ray ray = camera->ScreenPointToRay(Vector2f(10.0f, 10.0f));
    EXPECT_EQ(ray.m_Origin, Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(ray.m_Direction, Vector3f(0.0f, 0.0f, 1.0f));
}

TEST_F(CameraTest, ThePixelRectangleIsClippedToTheTarget)
{
    struct Case
    {
        Rectf normalized;
        Rectf pixels;
        bool valid;
    };
    const Case cases[] = {
        {Rectf(0.0f, 0.0f, 1.0f, 1.0f), Rectf(0.0f, 0.0f, 640.0f, 480.0f), true},
        {Rectf(0.5f, -0.5f, 1.0f, 1.0f), Rectf(320.0f, 0.0f, 320.0f, 240.0f), true},
        {Rectf(1.5f, 0.0f, 1.0f, 1.0f), Rectf(960.0f, 0.0f, 0.0f, 480.0f), false},
    };
    Camera* camera = MakeCamera("camera", 0.0f);
    for (const Case& c : cases)
    {
        camera->SetNormalizedViewportRect(c.normalized);
        EXPECT_EQ(camera->GetPixelRect(), c.pixels);
        EXPECT_EQ(camera->IsValidForRendering(), c.valid);
    }
    // The window's origin is kept only when asked for.
    GetCameraRegistry().SetWindowRect(Rectf(10.0f, 20.0f, 640.0f, 480.0f));
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(camera->GetPixelRect(false), Rectf(10.0f, 20.0f, 640.0f, 480.0f));
    EXPECT_EQ(camera->GetPixelRect(true), Rectf(0.0f, 0.0f, 640.0f, 480.0f));
    // A script may still set a near plane of 0; the camera then is not valid.
    camera->SetNear(0.0f);
    EXPECT_FALSE(camera->IsValidForRendering());
}

namespace
{
struct LoggedMessage
{
    std::string text;
    int mode;
    int instanceID;
};
std::vector<LoggedMessage> g_Logged;
void RecordLog(std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int instanceID)
{
    g_Logged.push_back({message, mode, instanceID});
}
} // namespace

TEST_F(CameraTest, AnHDRCameraWarnsWithItsInstanceIDWhenAwakened)
{
    QualitySettings quality(kMemManager, ObjectCreationMode::FromLoadingThread);
    quality.Reset();
    for (QualitySetting& level : quality.GetLevels())
        level.antiAliasing = 4;
    SetGlobalManager(kQualitySettingsSlot, &quality);
    g_Logged.clear();
    SetLogPreprocessor(RecordLog);
    Camera* camera = m_Made.Make<Camera>();
    camera->SetHDR(true);
    camera->SetRenderingPath(kRenderPathForward);
    camera->Awaken(AwakeMode::CreatedFromCode);
    m_Made.Make<Camera>()->Awaken(AwakeMode::CreatedFromCode);
    SetLogPreprocessor(nullptr);
    SetGlobalManager(kQualitySettingsSlot, nullptr);
    ASSERT_EQ(g_Logged.size(), 2u);
    EXPECT_EQ(g_Logged[0].text.rfind("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported.", 0), 0u);
    EXPECT_EQ(g_Logged[1].text,
              "HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.");
    for (const LoggedMessage& logged : g_Logged)
    {
        EXPECT_EQ(logged.instanceID, camera->GetInstanceID());
        EXPECT_EQ(logged.mode, kLogModeWarning);
    }
    // The flag stays; the frame decides.
    EXPECT_TRUE(camera->GetHDR());
}

TEST_F(CameraTest, ScreenPointsFollowTheWindowAndTheViewportAsTheyChange)
{
    Camera* camera = MakeCamera("camera", 0.0f);
    // A point straight ahead projects to the viewport's centre, whatever was projected before.
    const Vector3f ahead(0.0f, 0.0f, 10.0f);
    EXPECT_TRUE(CompareApproximately(camera->WorldToScreenPoint(ahead), Vector3f(320.0f, 240.0f, 10.0f), 1e-3f));
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_TRUE(CompareApproximately(camera->WorldToScreenPoint(ahead), Vector3f(100.0f, 50.0f, 10.0f), 1e-3f));
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(CompareApproximately(camera->WorldToScreenPoint(ahead), Vector3f(150.0f, 50.0f, 10.0f), 1e-3f));
    camera->GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_NEAR(camera->WorldToScreenPoint(ahead).z, 5.0f, 1e-4f);
}
