// Frames of the built-in "Diffuse" lit through the forward and vertex-lit loops on both OpenGL ES
// devices. Each is compared with its golden and, at a few pixels, with the lighting equations
// worked out here: the albedo times the ambient plus, per light, twice the light's colour times
// its intensity, N·L and its range falloff, cone, cookie texel or shadow.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Camera/CullingFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace lit_frame_tests
{
// The frame shows the square [-4, 4] x [-4, 4] of the plane y = 0 seen from above: pixel (i, j),
// counted from the lower left, is centred on world (-4 + i / 16, 0, -4 + j / 16), so that every
// eighth pixel lies on a vertex of the plane's half-unit grid.
constexpr int kSide = 128;
constexpr float kHalfView = 4.0f;
constexpr float kPixelSize = 2.0f * kHalfView / kSide;


enum class DeviceKind
{
    GLES20,
    GLES30,
};

// The lighting model the frames must show.
struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
};

RGBAPixel ToPixel(const Rgb& c)
{
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// A local pixel light's share over its range from the squared distance in range units: 1 / (1 +
// 25 x), fading to 0 between 0.8 and 1 of the range.
float RangeFalloff(float x)
{
    if (x >= 1.0f)
        return 0.0f;
    const float fade = x < 0.64f ? 1.0f : (1.0f - x) / 0.36f;
    return fade / (1.0f + 25.0f * x);
}

// N·L towards a light at `from`, for the plane's up normal at `at`.
float FacingUp(const Vector3f& at, const Vector3f& from)
{
    const Vector3f d = from - at;
    return std::max(0.0f, d.y / std::sqrt(Dot(d, d)));
}

class LitFrameTest : public CameraCullingTest, public ::testing::WithParamInterface<DeviceKind>
{
protected:
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        GetCameraFrameHooks().renderCamera = nullptr;
        if (!OpenHeadlessGLDisplay(kSide, kSide))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        {
            ConsoleCapture quiet;
            m_Device = GetParam() == DeviceKind::GLES30 ? CreatePlainDeviceGLES30() : CreatePlainDeviceGLES20();
        }
        if (m_Device == nullptr)
            GTEST_SKIP() << "no device of this version here";
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kSide, kSide));
        if (GetTempBufferPoolIfExists() == nullptr)
            CreateTempBufferPool();

        m_Quality.Reset();
        m_Quality.GetLevels().resize(1);
        m_Quality.SetCurrentIndexForLoading(0);
        QualitySetting& level = m_Quality.GetLevels()[0];
        level.pixelLightCount = 4;
        level.shadows = 2;
        level.shadowDistance = 40.0f;
        level.shadowResolution = 0;
        level.shadowProjection = 0;
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);

        // What the render settings' class makes at the graphics start: the point lights' attenuation
        // ramp among them.
        CreateBuiltinTextures();
        m_Settings = m_Made.Make<RenderSettings>();
        SetGlobalManager(kRenderSettingsSlot, m_Settings);

        const std::vector<BuiltinShaderText>& named = GetNamedShaderTexts();
        const auto diffuse = std::find_if(named.begin(), named.end(), [](const BuiltinShaderText& text) {
            return std::string(text.fileName) == "Diffuse";
        });
        ASSERT_NE(diffuse, named.end());
        m_Diffuse = m_Made.Make<Shader>();
        ASSERT_TRUE(m_Diffuse->ParseText(diffuse->text));
        m_White = MakeTexture(4, kTexFormatRGBA32, [](int, int, uint8_t* texel) { std::memset(texel, 255, 4); });
        m_Plane = MakePlaneMesh();
    }

    void TearDown() override
    {
        DestroyTempBufferPool();
        SetGlobalManager(kRenderSettingsSlot, nullptr);
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        CameraCullingTest::TearDown();
        DestroyBuiltinTextures();
        if (m_Device != nullptr)
        {
            // The shaders that outlive the test (the error shader) let go of this device's objects.
            ReleaseAllShaderDeviceObjects();
            DestroyPlainDeviceGLES20(m_Device);
        }
    }

    using TexelFill = std::function<void(int x, int y, uint8_t* texel)>;

    // A square texture, clamped and bilinear, without mip levels.
    Texture2D* MakeTexture(int side, int format, const TexelFill& fill)
    {
        Texture2D* texture = m_Made.Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(side, side, format, 0, 1, 0));
        const int bytes = format == kTexFormatAlpha8 ? 1 : 4;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                fill(x, y, texture->GetRawImageData() + (y * side + x) * bytes);
        texture->UpdateImageDataDontTouchMipmap();
        texture->GetSettingsForWriting().m_WrapMode = 1;
        texture->GetSettingsForWriting().m_FilterMode = 1;
        texture->ApplySettings();
        return texture;
    }

    // The plane y = 0 over [-4, 4] x [-4, 4] on a half-unit grid, facing up.
    Mesh* MakePlaneMesh()
    {
        constexpr int kCells = 16;
        MeshGeometry geometry;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x)
            {
                geometry.positions.push_back(Vector3f(-kHalfView + 0.5f * x, 0.0f, -kHalfView + 0.5f * z));
                geometry.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
                geometry.uv.push_back(Vector2f(x / float(kCells), z / float(kCells)));
            }
        geometry.subMeshes.emplace_back();
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x)
            {
                const auto at = [](int cx, int cz) { return static_cast<uint16_t>(cz * (kCells + 1) + cx); };
                geometry.subMeshes.back().insert(geometry.subMeshes.back().end(),
                                                 {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1),
                                                  at(x + 1, z)});
            }
        Mesh* mesh = m_Made.Make<Mesh>();
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        return mesh;
    }

    Mesh* MakeCubeMesh()
    {
        MeshGeometry geometry;
        EXPECT_TRUE(MakeBuiltinMeshGeometry("Cube.fbx", geometry));
        Mesh* mesh = m_Made.Make<Mesh>();
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        return mesh;
    }

    Material* MakeDiffuse(const ColorRGBAf& color)
    {
        Material* material = m_Made.Make<Material>();
        material->SetShader(m_Diffuse);
        material->SetColor(FastPropertyName::FromString("_Color"), color);
        material->SetTexture(FastPropertyName::FromString("_MainTex"), m_White);
        return material;
    }

    MeshRenderer* AddObject(Mesh* mesh, Material* material, const Vector3f& position, float scale = 1.0f)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        MeshFilter* filter = m_Made.Make<MeshFilter>();
        MeshRenderer* renderer = m_Made.Make<MeshRenderer>();
        filter->SetSharedMesh(PPtr<Mesh>(mesh));
        renderer->SetMaterialCount(1);
        renderer->SetMaterialPPtr(0, PPtr<Material>(material));
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(filter);
        gameObject->AddComponentEntry(renderer);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            gameObject->GetComponentAtIndex(i)->Awaken(AwakeMode::LoadedOnDemand);
        transform->SetLocalPosition(position);
        transform->SetLocalScale(Vector3f(scale, scale, scale));
        gameObject->SetActive(true);
        return renderer;
    }

    // A light at the position turned by the Euler angles in degrees (it shines along its +z).
    Light* AddLight(int32_t type, const Vector3f& position, const Vector3f& eulerDegrees, const ColorRGBAf& color,
                    float intensity, float range, const std::function<void(Light&)>& configure = nullptr)
    {
        return MakeLightObject(m_Made, "", type, position, eulerDegrees, [&](Light& light) {
            light.SetColor(color);
            light.SetIntensity(intensity);
            light.SetRange(range);
            if (configure)
                configure(light);
        });
    }

    // The camera above the plane looking straight down, +x to the right and +z up the frame.
    void AddTopCamera(int32_t renderingPath)
    {
        Camera* camera = m_Camera = MakeCamera("Top", 0.0f, true, [renderingPath](Camera& c) {
            c.SetClearFlags(kCameraClearSolidColor);
            c.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
            c.SetOrthographic(true);
            c.SetOrthographicSize(kHalfView);
            c.SetNear(1.0f);
            c.SetFar(30.0f);
            c.SetRenderingPath(renderingPath);
        });
        Transform* transform = camera->GetGameObject()->GetTransform();
        // Half a pixel over, so that pixel centres fall on whole eighths of a unit.
        transform->SetPosition(Vector3f(-0.5f * kPixelSize, 10.0f, -0.5f * kPixelSize));
        transform->SetLocalEulerAngles(Vector3f(90.0f, 0.0f, 0.0f));
    }

    // The shadow scenes: the plane and a 1.2-unit cube standing at its centre, both grey,
    // seen by the top camera through the forward loop.
    void AddCubeOnThePlane(float grey)
    {
        Material* material = MakeDiffuse(ColorRGBAf(grey, grey, grey, 1));
        AddObject(m_Plane, material, Vector3f(0, 0, 0));
        AddObject(MakeCubeMesh(), material, Vector3f(0.0f, 1.0f, 0.0f), 1.2f);
        AddTopCamera(kRenderPathForward);
    }

    void SetAmbient(float grey) { m_Settings->SetAmbientLight(ColorRGBAf(grey, grey, grey, 1.0f)); }

    std::vector<uint8_t> Render()
    {
        // The player's renderer preparation: moved and new renderers reach the scene.
        Renderer::RunQueuedUpdates();
        m_Device->BeginFrame();
        m_Device->GetFrameStats().ResetFrame();
        RenderFrame();
        m_DrawCalls = m_Device->GetFrameStats().drawCalls;
        m_Device->EndFrame();
        std::vector<uint8_t> frame(4 * kSide * kSide);
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, kSide, kSide, frame.data()));
        m_Device->PresentFrame();
        return frame;
    }

    // The golden keeps the frame top row first, as it is seen.
    void ExpectGolden(const std::vector<uint8_t>& frame, const char* name)
    {
        std::vector<uint8_t> upright(frame.size());
        const size_t row = 4 * kSide;
        for (int y = 0; y < kSide; ++y)
            std::memcpy(upright.data() + y * row, frame.data() + (kSide - 1 - y) * row, row);
        ExpectMatchesGoldenFrame((std::filesystem::path(KESTO_CAMERA_GOLDEN) / name).string(), kSide, kSide, upright, 3);
    }

    // The pixels at the points (x, z) of the plane (multiples of 1/16 in the view) against what
    // the model gives there.
    static void ExpectPixels(const std::vector<uint8_t>& frame, const std::vector<std::pair<float, float>>& points,
                             const std::function<Rgb(const Vector3f&)>& model, int tolerance = 4)
    {
        for (const auto& [x, z] : points)
        {
            const int i = static_cast<int>(std::lround((x + kHalfView) / kPixelSize));
            const int j = static_cast<int>(std::lround((z + kHalfView) / kPixelSize));
            const std::string what = "at x " + std::to_string(x) + ", z " + std::to_string(z);
            ExpectPixelNear(FramePixel(frame, kSide, i, j), ToPixel(model(Vector3f(x, 0.0f, z))), tolerance,
                            what.c_str());
        }
    }

    GfxDeviceGLES20* m_Device = nullptr;
    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    RenderSettings* m_Settings = nullptr;
    Shader* m_Diffuse = nullptr;
    Texture2D* m_White = nullptr;
    Mesh* m_Plane = nullptr;
    Camera* m_Camera = nullptr;
    int32_t m_DrawCalls = 0;
};

// A spot light straight down on the plane beside a dim sun: the main directional light of the
// base pass everywhere, and the spot light's additive pass only inside its cone, its cookie
// (alpha 1 inside half the cone's radius, falling linearly to 0 at its edge) giving the cone
// its soft rim.
TEST_P(LitFrameTest, APlaneUnderASpotLightShowsItsCone)
{
    SetAmbient(0.05f);
    const Vector3f spotAt(1.0f, 3.0f, -0.5f);
    const ColorRGBAf spotColor(0.9f, 0.7f, 0.4f, 1.0f);
    constexpr int kCookieSide = 32;
    const auto cookieOf = [](float radius) { return std::clamp((1.0f - radius) * 2.0f, 0.0f, 1.0f); };
    Texture2D* cookie = MakeTexture(kCookieSide, kTexFormatAlpha8, [&](int x, int y, uint8_t* texel) {
        const float dx = (x + 0.5f) / kCookieSide - 0.5f, dy = (y + 0.5f) / kCookieSide - 0.5f;
        texel[0] = static_cast<uint8_t>(std::lround(cookieOf(2.0f * std::sqrt(dx * dx + dy * dy)) * 255.0f));
    });
    AddLight(kLightSpot, spotAt, Vector3f(90.0f, 0.0f, 0.0f), spotColor, 1.2f, 10.0f, [&](Light& light) {
        light.SetSpotAngle(60.0f);
        light.SetCookie(PPtr<TextureClassName>(cookie->GetInstanceID()));
    });
    // The sun comes from straight above tilted 30 degrees towards -z.
    AddLight(kLightDirectional, Vector3f(0.0f, 5.0f, 0.0f), Vector3f(60.0f, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 1), 0.1f, 10.0f);
    AddObject(m_Plane, MakeDiffuse(ColorRGBAf(1, 1, 1, 1)), Vector3f(0, 0, 0));
    AddTopCamera(kRenderPathForward);
    const std::vector<uint8_t> frame = Render();
    ExpectGolden(frame, "lit_spot_cone.png");

    const auto model = [&](const Vector3f& p) {
        const Rgb sun = Rgb{1, 1, 1} * (2.0f * 0.1f * std::cos(30.0f * 3.14159265f / 180.0f));
        // The cone's radius at the plane is 3 tan 30; the cookie spans it.
        const Vector3f toPixel = p - spotAt;
        const float radius = std::sqrt(toPixel.x * toPixel.x + toPixel.z * toPixel.z) / (3.0f * std::tan(0.5235988f));
        const float spot = 2.0f * 1.2f * FacingUp(p, spotAt) * RangeFalloff(Dot(toPixel, toPixel) / 100.0f) *
                           cookieOf(radius);
        return Rgb{0.05f, 0.05f, 0.05f} + sun + Rgb{spotColor.r, spotColor.g, spotColor.b} * spot;
    };
    // The cone's middle, inside half its radius, on its rim, and outside it.
    ExpectPixels(frame, {{1.0f, -0.5f}, {1.5f, -0.25f}, {1.0f, -2.0f}, {2.5f, -0.5f}, {-3.0f, 3.0f}, {1.0f, -3.5f}},
                 model);
}

// A point light with a cube cookie over the plane: each face of the cube a texel alpha of its
// own, so the plane shows the face the direction from the light falls in, times the light's
// falloff over its range.
TEST_P(LitFrameTest, APointLightWithACookieShowsTheFaceOfEachDirection)
{
    SetAmbient(0.05f);
    // +X, -X, +Y, -Y, +Z, -Z.
    const float faceAlpha[6] = {1.0f, 0.35f, 0.2f, 0.9f, 0.6f, 0.15f};
    Cubemap* cookie = m_Made.Make<Cubemap>();
    ASSERT_TRUE(cookie->InitTexture(4, 4, kTexFormatRGBA32, 0, 6, 0));
    for (int face = 0; face < 6; ++face)
        for (int texel = 0; texel < 16; ++texel)
        {
            uint8_t* p = cookie->GetRawImageData() + face * cookie->GetCompleteImageSize() + texel * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(faceAlpha[face] * 255.0f));
        }
    cookie->UpdateImageDataDontTouchMipmap();
    const Vector3f lightAt(0.0f, 2.0f, 0.0f);
    AddLight(kLightPoint, lightAt, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1), 1.0f, 8.0f,
             [&](Light& light) { light.SetCookie(PPtr<TextureClassName>(cookie->GetInstanceID())); });
    AddObject(m_Plane, MakeDiffuse(ColorRGBAf(1, 1, 1, 1)), Vector3f(0, 0, 0));
    AddTopCamera(kRenderPathForward);
    const std::vector<uint8_t> frame = Render();
    ExpectGolden(frame, "lit_point_cookie.png");

    const auto model = [&](const Vector3f& p) {
        const Vector3f d = p - lightAt;
        const float ax = std::abs(d.x), ay = std::abs(d.y), az = std::abs(d.z);
        const int face = ax >= ay && ax >= az ? (d.x > 0 ? 0 : 1) : ay >= az ? (d.y > 0 ? 2 : 3) : (d.z > 0 ? 4 : 5);
        const float light = 2.0f * FacingUp(p, lightAt) * RangeFalloff(Dot(d, d) / 64.0f) * faceAlpha[face];
        return Rgb{0.05f, 0.05f, 0.05f} + Rgb{1, 1, 1} * light;
    };
    // Under the light (-Y), then the +X, -X, +Z and -Z faces.
    ExpectPixels(frame, {{0.0f, 0.0f}, {0.5f, -0.5f}, {3.5f, 0.5f}, {-3.5f, -0.5f}, {0.5f, 3.5f}, {-0.5f, -3.5f}}, model);
}

// Four coloured point lights near the plane's corners with no pixel light to spare: all four
// are the base pass's packed vertex lights ("VERTEXLIGHT_ON"), lit per vertex as 1 / (1 + 25
// d^2 / range^2) times N·L, their colours doubled; pixels on the grid's vertices show it exactly.
TEST_P(LitFrameTest, FourVertexLightsLightThePlanePerVertex)
{
    m_Quality.GetLevels()[0].pixelLightCount = 0;
    SetAmbient(0.05f);
    const struct
    {
        Vector3f at;
        Rgb color;
    } lights[] = {{{-2.5f, 1.0f, -2.5f}, {1.0f, 0.2f, 0.2f}},
                  {{2.5f, 1.0f, -2.5f}, {0.2f, 1.0f, 0.2f}},
                  {{-2.5f, 1.0f, 2.5f}, {0.3f, 0.4f, 1.0f}},
                  {{2.5f, 1.0f, 2.5f}, {1.0f, 0.9f, 0.2f}}};
    for (const auto& light : lights)
        AddLight(kLightPoint, light.at, Vector3f(0, 0, 0), ColorRGBAf(light.color.r, light.color.g, light.color.b, 1),
                 0.6f, 5.0f);
    AddObject(m_Plane, MakeDiffuse(ColorRGBAf(1, 1, 1, 1)), Vector3f(0, 0, 0));
    AddTopCamera(kRenderPathForward);
    const std::vector<uint8_t> frame = Render();
    ExpectGolden(frame, "lit_four_vertex_lights.png");
    EXPECT_EQ(m_DrawCalls, 1) << "the base pass alone: no light got an additive pass";

    const auto model = [&](const Vector3f& p) {
        Rgb sum{0.05f, 0.05f, 0.05f};
        for (const auto& light : lights)
        {
            const Vector3f d = light.at - p;
            sum = sum + light.color * (2.0f * 0.6f * FacingUp(p, light.at) / (1.0f + 25.0f * Dot(d, d) / 25.0f));
        }
        return sum;
    };
    ExpectPixels(frame, {{-2.5f, -2.5f}, {2.5f, -2.5f}, {-2.5f, 2.5f}, {2.5f, 2.5f}, {0.0f, 0.0f}, {-1.0f, 1.5f},
                         {3.5f, 0.0f}},
                 model);
}

namespace
{
// The sun of the shadow scenes: 50 degrees below the horizon, shining towards +z.
const Vector3f kShadowSunTowards(0.0f, 0.7660444f, -0.6427876f);
constexpr float kShadowAmbient = 0.15f;
constexpr float kShadowSun = 0.6f;
constexpr float kShadowAlbedo = 0.7f;

// Lit by the sun, or the ambient alone where the cube's shadow falls (strength 1).
Rgb ShadowSceneModel(bool shadowed)
{
    const float light = kShadowAmbient + (shadowed ? 0.0f : 2.0f * kShadowSun * kShadowSunTowards.y);
    return Rgb{kShadowAlbedo, kShadowAlbedo, kShadowAlbedo} * light;
}

// How many of the pixels along x = 0 from z = 1.5 to 2.5 (across the shadow's far edge) lie
// clearly between the shadowed and the lit value.
int PenumbraPixels(const std::vector<uint8_t>& frame)
{
    const int shadowed = ToPixel(ShadowSceneModel(true))[0], lit = ToPixel(ShadowSceneModel(false))[0];
    int between = 0;
    for (int j = 88; j <= 104; ++j)
    {
        const int value = FramePixel(frame, kSide, 64, j)[0];
        if (value > shadowed + 8 && value < lit - 8)
            ++between;
    }
    return between;
}
} // namespace

// A cube on the plane under the shadowed sun, with hard and with soft shadows: the plane is lit
// by the sun except where the cube stands in its way, where the ambient alone is left. Soft
// shadows (four taps of the map) blur the shadow's edge on the 3.0 device; the 2.0 device has
// none and draws them hard.
TEST_P(LitFrameTest, ACubeCastsHardAndSoftShadowsOntoThePlane)
{
    // A map texel of about a pixel: big enough for the soft edge to show, small enough for the
    // light's bias to cover the plane's slope across the taps.
    m_Quality.GetLevels()[0].shadowResolution = 1;
    SetAmbient(kShadowAmbient);
    Light* sun = AddLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(50.0f, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 1),
                          kShadowSun, 10.0f, [](Light& light) {
                              light.GetShadows().m_Type = kShadowHard;
                              light.GetShadows().m_Strength = 1.0f;
                          });
    AddCubeOnThePlane(kShadowAlbedo);
    if (!ShadowsSupportedByDevice())
        GTEST_SKIP() << "no shadows on this device";

    const std::vector<uint8_t> hard = Render();
    ExpectGolden(hard, "lit_shadow_hard.png");
    // Lit ground on three sides of the cube; the shadow beyond it along the light, clear of its edges.
    ExpectPixels(hard, {{0.0f, -2.5f}, {-2.5f, 1.0f}, {2.5f, 1.0f}}, [](const Vector3f&) { return ShadowSceneModel(false); });
    ExpectPixels(hard, {{0.0f, 1.25f}, {0.25f, 1.0f}, {-0.25f, 1.5f}}, [](const Vector3f&) { return ShadowSceneModel(true); });
    EXPECT_EQ(PenumbraPixels(hard), 0) << "a hard shadow steps from shadow to light";

    sun->GetShadows().m_Type = kShadowSoft;
    const std::vector<uint8_t> soft = Render();
    const bool softShadows = GetParam() == DeviceKind::GLES30;
    ExpectGolden(soft, softShadows ? "lit_shadow_soft.png" : "lit_shadow_hard.png");
    ExpectPixels(soft, {{0.0f, -2.5f}, {-2.5f, 1.0f}}, [](const Vector3f&) { return ShadowSceneModel(false); });
    ExpectPixels(soft, {{0.0f, 1.25f}, {-0.25f, 1.5f}}, [](const Vector3f&) { return ShadowSceneModel(true); });
    if (softShadows)
        EXPECT_GE(PenumbraPixels(soft), 2) << "a soft shadow fades over its edge";
    else
        EXPECT_EQ(PenumbraPixels(soft), 0) << "the 2.0 device draws soft shadows hard";

    // Stable fit: the map covers a sphere around the view, which the split-sphere variant reads;
    // the cube's shadow lies inside it.
    sun->GetShadows().m_Type = kShadowHard;
    m_Quality.GetLevels()[0].shadowProjection = 1;
    const std::vector<uint8_t> stable = Render();
    ExpectPixels(stable, {{0.0f, -2.5f}, {2.5f, 1.0f}}, [](const Vector3f&) { return ShadowSceneModel(false); });
    ExpectPixels(stable, {{0.0f, 1.25f}, {0.25f, 1.0f}}, [](const Vector3f&) { return ShadowSceneModel(true); });
}

// Two shadowed suns on a device without native shadow maps: the brighter is the base pass's main
// light, the other gets an additive pass, and each pass reads its own light's map: the ground
// in one sun's shadow keeps the other's light.
TEST_P(LitFrameTest, AnAdditiveDirectionalLightIsShadowedAsTheMainOneOffTheNativePath)
{
    GetGraphicsCaps().hasNativeShadowMap = false;
    SetAmbient(kShadowAmbient);
    const auto hard = [](Light& light) { light.GetShadows().m_Type = kShadowHard; };
    // The main sun shines towards +z, the second towards +x; both 50 degrees below the horizon.
    AddLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(50.0f, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 1), 0.45f, 10.0f, hard);
    AddLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(50.0f, 90.0f, 0.0f), ColorRGBAf(1, 1, 1, 1), 0.25f, 10.0f, hard);
    AddCubeOnThePlane(kShadowAlbedo);
    if (!ShadowsSupportedByDevice())
        GTEST_SKIP() << "no shadows on this device";
    const std::vector<uint8_t> frame = Render();
    ExpectGolden(frame, "lit_two_shadowed_suns.png");
    const auto lit = [](float mainShare, float secondShare) {
        const float light = kShadowAmbient + 2.0f * kShadowSunTowards.y * (0.45f * mainShare + 0.25f * secondShare);
        return Rgb{kShadowAlbedo, kShadowAlbedo, kShadowAlbedo} * light;
    };
    ExpectPixels(frame, {{-2.5f, -2.5f}}, [&](const Vector3f&) { return lit(1, 1); });
    ExpectPixels(frame, {{0.0f, 1.25f}, {-0.25f, 1.5f}}, [&](const Vector3f&) { return lit(0, 1); });
    ExpectPixels(frame, {{1.25f, 0.0f}, {1.5f, -0.25f}}, [&](const Vector3f&) { return lit(1, 0); });
}

// One scene, a sun and a blue point light over a plane with a cube on it, through the forward
// loop (the sun in the base pass, the point light in an additive pass, per pixel) and the
// vertex-lit loop (both as device lights of the fixed-function pass, per vertex, doubled by its
// texture stage): on the plane's vertices the two give the same light.
TEST_P(LitFrameTest, TheForwardAndVertexLitLoopsLightTheSameScene)
{
    SetAmbient(0.1f);
    const Vector3f lampAt(-2.0f, 1.0f, 1.5f);
    const Rgb lampColor{0.4f, 0.6f, 1.0f};
    // The sun from above, tilted 30 degrees towards -z.
    AddLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(60.0f, 0.0f, 0.0f), ColorRGBAf(1, 0.9f, 0.8f, 1), 0.35f, 10.0f);
    AddLight(kLightPoint, lampAt, Vector3f(0, 0, 0), ColorRGBAf(lampColor.r, lampColor.g, lampColor.b, 1), 1.0f, 4.0f);
    Material* white = MakeDiffuse(ColorRGBAf(0.9f, 0.9f, 0.9f, 1));
    AddObject(m_Plane, white, Vector3f(0, 0, 0));
    AddObject(MakeCubeMesh(), white, Vector3f(1.5f, 0.5f, -1.5f), 1.0f);
    const auto model = [&](const Vector3f& p) {
        const Rgb sun = Rgb{1.0f, 0.9f, 0.8f} * (2.0f * 0.35f * 0.8660254f);
        const Vector3f d = lampAt - p;
        const Rgb lamp = lampColor * (2.0f * FacingUp(p, lampAt) / (1.0f + 25.0f * Dot(d, d) / 16.0f));
        return Rgb{0.9f, 0.9f, 0.9f} * (Rgb{0.1f, 0.1f, 0.1f} + sun + lamp);
    };
    // Vertices of the plane well inside the lamp's range (where the pixel light's fade has not
    // begun) and out in the sun alone.
    const std::vector<std::pair<float, float>> points = {{-2.0f, 1.5f}, {-1.0f, 1.0f}, {-3.0f, 2.5f},
                                                          {-2.5f, 0.0f}, {3.5f, 3.5f},  {-3.5f, -3.5f}};

    AddTopCamera(kRenderPathForward);
    const std::vector<uint8_t> forward = Render();
    ExpectGolden(forward, "lit_same_scene_forward.png");
    ExpectPixels(forward, points, model);

    m_Camera->SetRenderingPath(kRenderPathVertexLit);
    const std::vector<uint8_t> vertexLit = Render();
    ExpectGolden(vertexLit, "lit_same_scene_vertexlit.png");
    ExpectPixels(vertexLit, points, model);
}

// A shader with no subshader that runs on these devices (its one pass has Metal programs only)
// draws with the passes of its fallback, "Diffuse", lit as Diffuse is; without a fallback it draws
// nothing until the end of the frame swaps in the error shader, and then draws magenta.
TEST_P(LitFrameTest, AShaderWithNoSupportedSubshaderDrawsWithItsFallbackElseTheErrorShader)
{
    CreateBuiltinErrorShader();
    SetAmbient(0.1f);
    AddLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(90.0f, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 1), 0.3f, 10.0f);
    const std::string metalOnly = "SubShader { Pass { Program \"vp\" { SubProgram \"metal\" \"metal_vs\\nvertex\" } "
                                  "Program \"fp\" { SubProgram \"metal\" \"metal_fs\\nfragment\" } } } ";
    Shader* withFallback = m_Made.Make<Shader>();
    ASSERT_TRUE(withFallback->ParseText("Shader \"Test/Metal Only\" { Properties { _Color (\"c\", Color) = (1,1,1,1) "
                                        "_MainTex (\"t\", 2D) = \"white\" {} } " +
                                        metalOnly + "Fallback \"Diffuse\" }"));
    Material* material = m_Made.Make<Material>();
    material->SetShader(withFallback);
    material->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.5f, 0.8f, 1.0f, 1.0f));
    material->SetTexture(FastPropertyName::FromString("_MainTex"), m_White);
    MeshRenderer* plane = AddObject(m_Plane, material, Vector3f(0, 0, 0));
    AddTopCamera(kRenderPathForward);
    const std::vector<uint8_t> drawn = Render();
    // Diffuse's base pass: the colour times the ambient and the doubled sun straight above.
    ExpectPixels(drawn, {{0.0f, 0.0f}, {-3.0f, 2.0f}},
                 [](const Vector3f&) { return Rgb{0.5f, 0.8f, 1.0f} * (0.1f + 2.0f * 0.3f); });
    EXPECT_EQ(material->GetPassCount(), m_Diffuse->GetPassCount()) << "the fallback's passes";

    Shader* alone = m_Made.Make<Shader>();
    ASSERT_TRUE(alone->ParseText("Shader \"Test/Metal Alone\" { " + metalOnly + "}"));
    Material* unsupported = m_Made.Make<Material>();
    unsupported->SetShader(alone);
    plane->SetMaterialPPtr(0, PPtr<Material>(unsupported));
    ExpectPixels(Render(), {{0.0f, 0.0f}}, [](const Vector3f&) { return Rgb{0, 0, 0}; });
    ReplaceFailedShadersWithErrorShader();
    ExpectPixels(Render(), {{0.0f, 0.0f}, {2.0f, -1.0f}}, [](const Vector3f&) { return Rgb{1, 0, 1}; });
}

// A shader given a new text with more passes keeps its materials drawing: the render loops'
// remembered pass choices of the old form are not used for the new one.
TEST_P(LitFrameTest, AShaderReadAgainWithMorePassesKeepsItsMaterialDrawing)
{
    const auto passes = [](int count) {
        std::string text = "Shader \"Test/Grows\" { SubShader { ";
        for (int i = 0; i < count; ++i)
            text += std::string("Pass { ZTest LEqual Fog { Mode Off } Blend One One Color (") +
                    (i == 0 ? "0.25, 0, 0, 1" : "0, 0.5, 0, 1") + ") } ";
        return text + "} }";
    };
    Shader* shader = m_Made.Make<Shader>();
    Material* material = m_Made.Make<Material>();
    material->SetShader(shader);
    AddObject(m_Plane, material, Vector3f(0, 0, 0));
    AddTopCamera(kRenderPathForward);
    for (const int32_t path : {kRenderPathForward, kRenderPathVertexLit, kRenderPathDeferredLighting})
    {
        SCOPED_TRACE(path);
        m_Camera->SetRenderingPath(path);
        ASSERT_TRUE(shader->ParseText(passes(1)));
        ExpectPixels(Render(), {{0.0f, 0.0f}}, [](const Vector3f&) { return Rgb{0.25f, 0, 0}; });
        ASSERT_TRUE(shader->ParseText(passes(2)));
        ExpectPixels(Render(), {{0.0f, 0.0f}}, [](const Vector3f&) { return Rgb{0.25f, 0.5f, 0}; });
        shader->SetScript(passes(1));
        ExpectPixels(Render(), {{0.0f, 0.0f}}, [](const Vector3f&) { return Rgb{0.25f, 0, 0}; });
        // Read again from stored bytes that carry the longer text, then awakened as loading does.
        Shader* stored = m_Made.Make<Shader>();
        stored->ParseText(passes(2));
        ReadObjectBytes(*shader, ObjectBytes(*stored));
        shader->Awaken(AwakeMode::LoadedOnDemand);
        ExpectPixels(Render(), {{0.0f, 0.0f}}, [](const Vector3f&) { return Rgb{0.25f, 0.5f, 0}; });
    }
}
} // namespace lit_frame_tests

namespace lit_frame_tests
{
INSTANTIATE_TEST_SUITE_P(Devices, LitFrameTest, ::testing::Values(DeviceKind::GLES20, DeviceKind::GLES30),
                         [](const ::testing::TestParamInfo<DeviceKind>& info) {
                             return info.param == DeviceKind::GLES30 ? "GLES30" : "GLES20";
                         });
} // namespace lit_frame_tests
