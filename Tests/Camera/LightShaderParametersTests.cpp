#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Tests/Camera/ForwardLightsFixture.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace light_shader_parameters_tests
{
using Vec4 = std::array<float, 4>;

class LightShaderParametersTest : public ForwardLightsTest
{
public:
    void SetUp() override
    {
        ForwardLightsTest::SetUp();
        m_SavedTextures = GetRenderTextureQueries();
        RenderTextureQueries textures = m_SavedTextures;
        textures.setGlobalTexture = [](const char* name, Object* texture) {
            BoundTextures().push_back({name, texture != nullptr ? texture->GetInstanceID() : 0});
        };
        SetRenderTextureQueries(textures);
        BoundTextures().clear();
    }
    void TearDown() override
    {
        SetRenderTextureQueries(m_SavedTextures);
        ForwardLightsTest::TearDown();
    }

    static std::vector<std::pair<std::string, int32_t>>& BoundTextures()
    {
        static std::vector<std::pair<std::string, int32_t>> bound;
        return bound;
    }

    Vec4 Vector(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        const float* v = m_Device.GetBuiltinParamValues().vectors[index];
        return {v[0], v[1], v[2], v[3]};
    }
    void SetVector(const char* name, const Vec4& value)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVectorParam(name, index));
        std::copy(value.begin(), value.end(), m_Device.GetBuiltinParamValues().vectors[index]);
    }
    float* LightMatrix()
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinMatrixParam("_LightMatrix0", index));
        return m_Device.GetBuiltinParamValues().matrices[index];
    }
    static void ExpectVector(const Vec4& actual, const Vec4& expected, const char* what, float tolerance = 1e-5f)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << what << "[" << i << "]";
    }
    // The light-type keywords that are on, as a bit mask of bits 0 to 4.
    static uint64_t LightKeywordBits() { return GetGlobalShaderKeywords().GetMask() & 0x1F; }

    RecordingGfxDevice m_Device;
    RenderTextureQueries m_SavedTextures;
};

TEST_F(LightShaderParametersTest, SHConstantsEvaluateTheSHBasisWithItsBandFactors)
{
    std::mt19937 random(65);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    float sh[kLightProbeCoefficientCount];
    for (float& coefficient : sh)
        coefficient = value(random);
    SetSHConstants(sh, m_Device);
    const Vec4 a[3] = {Vector("kesto_SHAr"), Vector("kesto_SHAg"), Vector("kesto_SHAb")};
    const Vec4 b[3] = {Vector("kesto_SHBr"), Vector("kesto_SHBg"), Vector("kesto_SHBb")};
    const Vec4 c = Vector("kesto_SHC");
    EXPECT_EQ(c[3], 1.0f);

    // What the shaders compute per normal, against the irradiance of the coefficients over π:
    // Σ A_l / π · L_i · Y_i(n), with A_l / π = 1, 2/3, 1/4 for bands 0, 1, 2.
    for (int trial = 0; trial < 8; ++trial)
    {
        const Vector3f n = Normalize(Vector3f(value(random), value(random), value(random)));
        const float basis[9] = {0.2820948f,
                                -0.48860252f * n.y,
                                0.48860252f * n.z,
                                -0.48860252f * n.x,
                                1.0925485f * n.x * n.y,
                                -1.0925485f * n.y * n.z,
                                0.9461747f * (n.z * n.z - 1.0f / 3.0f),
                                -1.0925485f * n.x * n.z,
                                0.54627424f * (n.x * n.x - n.y * n.y)};
        const float band[9] = {1.0f, 2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
        for (int ch = 0; ch < 3; ++ch)
        {
            float expected = 0.0f;
            for (int i = 0; i < 9; ++i)
                expected += band[i] * sh[3 * i + ch] * basis[i];
            const float shader = a[ch][0] * n.x + a[ch][1] * n.y + a[ch][2] * n.z + a[ch][3] + b[ch][0] * n.x * n.y +
                                 b[ch][1] * n.y * n.z + b[ch][2] * n.z * n.z + b[ch][3] * n.z * n.x +
                                 c[ch] * (n.x * n.x - n.y * n.y);
            EXPECT_NEAR(shader, expected, 1e-5f) << trial << " " << ch;
        }
    }
}

TEST_F(LightShaderParametersTest, BasePassPacksTheVertexLightsOrLeavesThemWhenThereAreNone)
{
    Light* first = MakeLight("v0", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f), 1.5f, Vector3f(0.0f, 0.0f, 0.0f),
                             [](Light& l) { l.SetRange(5.0f); l.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 0.5f)); });
    Light* second = MakeLight("v1", kLightSpot, Vector3f(-4.0f, 5.0f, -6.0f), 0.5f, Vector3f(0.0f, 0.0f, 0.0f),
                              [](Light& l) { l.SetRange(2.0f); });
    AddActive(first);
    AddActive(second);

    struct Case
    {
        float pixelFade, vertexFade;
        float firstFactor, secondFactor;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 3.0f, 1.0f},
        {1.0f, 0.5f, 3.0f, 0.5f},
        // The first vertex light repeats a faded additive light: it takes the rest of its share
        // and no vertex fade.
        {0.25f, 0.5f, 3.0f * 0.75f, 0.5f},
    };
    for (const Case& c : cases)
    {
        const ActiveLight* lights[2] = {&m_Active.lights[0], &m_Active.lights[1]};
        struct
        {
            ForwardObjectLights record;
            const ActiveLight* list[2];
        } block{};
        block.record.vertexLightCount = 2;
        block.record.pixelFade = c.pixelFade;
        block.record.vertexFade = c.vertexFade;
        block.list[0] = lights[0];
        block.list[1] = lights[1];
        SetupForwardBaseLights(block.record, m_Device);
        EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(GetVertexLightKeyword()));
        ExpectVector(Vector("kesto_4LightPosX0"), {1.0f, -4.0f, 0.0f, 0.0f}, "x");
        ExpectVector(Vector("kesto_4LightPosY0"), {2.0f, 5.0f, 0.0f, 0.0f}, "y");
        ExpectVector(Vector("kesto_4LightPosZ0"), {3.0f, -6.0f, 0.0f, 0.0f}, "z");
        ExpectVector(Vector("kesto_4LightAtten0"), {1.0f, 6.25f, 1.0f, 1.0f}, "attenuation");
        const float f0 = c.firstFactor, f1 = c.secondFactor;
        ExpectVector(Vector("kesto_LightColor0"), {f0, 0.5f * f0, 0.25f * f0, 0.5f * f0}, "colour 0");
        ExpectVector(Vector("kesto_LightColor1"), {f1, f1, f1, f1}, "colour 1");
        ExpectVector(Vector("kesto_LightColor2"), {0.0f, 0.0f, 0.0f, 0.0f}, "colour 2");
        ExpectVector(Vector("kesto_LightColor3"), {0.0f, 0.0f, 0.0f, 0.0f}, "colour 3");
        EXPECT_EQ(Vector("_LightColor0"), (Vec4{0.0f, 0.0f, 0.0f, 0.0f})) << "no main light";
    }

    // With one vertex light and a pixel fade, the fade's rest applies and the vertex fade does not.
    {
        struct
        {
            ForwardObjectLights record;
            const ActiveLight* list[1];
        } one{};
        one.record.vertexLightCount = 1;
        one.record.pixelFade = 0.25f;
        one.record.vertexFade = 0.5f;
        one.list[0] = &m_Active.lights[0];
        SetupForwardBaseLights(one.record, m_Device);
        EXPECT_NEAR(Vector("kesto_LightColor0")[0], 1.5f * 2.0f * 0.75f, 1e-6f);
    }

    // No vertex lights: the keyword goes off and the packed values stay as they were.
    SetVector("kesto_4LightPosX0", {7.0f, 7.0f, 7.0f, 7.0f});
    SetVector("kesto_LightColor2", {9.0f, 9.0f, 9.0f, 9.0f});
    ForwardObjectLights none{};
    none.pixelFade = none.vertexFade = 1.0f;
    SetupForwardBaseLights(none, m_Device);
    EXPECT_FALSE(GetGlobalShaderKeywords().IsEnabled(GetVertexLightKeyword()));
    EXPECT_EQ(Vector("kesto_4LightPosX0"), (Vec4{7.0f, 7.0f, 7.0f, 7.0f}));
    EXPECT_EQ(Vector("kesto_LightColor2"), (Vec4{9.0f, 9.0f, 9.0f, 9.0f}));
}

TEST_F(LightShaderParametersTest, TheLightMatrixProjectsWorldPointsByTheLightsTextureKind)
{
    // A spot light at (0, 0, -5) shining along +z with a 90-degree cone and range 10.
    Light* spot = MakeLight("spot", kLightSpot, Vector3f(0.0f, 0.0f, -5.0f), 1.0f, Vector3f(0.0f, 0.0f, 0.0f),
                            [](Light& l) { l.SetRange(10.0f); l.SetSpotAngle(90.0f); });
    Matrix4x4f matrix;
    ASSERT_TRUE(ComputeLightMatrix(*spot, spot->GetWorldToLocalMatrix(), matrix.GetPtr()));
    // 5 in front on the axis: z = 0.5 of the range, w = 2·tan(45°)·0.5 = 1; at the cone's edge
    // x / w = 0.5 (the cookie's border, where the shader adds 0.5).
    const auto project = [&matrix](const Vector3f& p) {
        Vec4 out;
        for (int row = 0; row < 4; ++row)
            out[row] = matrix.Get(row, 0) * p.x + matrix.Get(row, 1) * p.y + matrix.Get(row, 2) * p.z + matrix.Get(row, 3);
        return out;
    };
    ExpectVector(project(Vector3f(0.0f, 0.0f, 0.0f)), {0.0f, 0.0f, 0.5f, 1.0f}, "spot axis");
    const Vec4 edge = project(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(edge[0] / edge[3], 0.5f, 1e-5f);

    // A point light: the range's sphere maps to the unit sphere.
    Light* point = MakeLight("point", kLightPoint, Vector3f(1.0f, 1.0f, 1.0f), 1.0f, Vector3f(0.0f, 45.0f, 0.0f),
                             [](Light& l) { l.SetRange(4.0f); });
    ASSERT_TRUE(ComputeLightMatrix(*point, point->GetWorldToLocalMatrix(), matrix.GetPtr()));
    const Vec4 atRange = project(Vector3f(1.0f, 5.0f, 1.0f));
    EXPECT_NEAR(atRange[0] * atRange[0] + atRange[1] * atRange[1] + atRange[2] * atRange[2], 1.0f, 1e-5f);
    EXPECT_NEAR(atRange[3], 1.0f, 1e-6f);

    // A directional cookie of size 4: the light's origin at the cookie's centre, 2 to the side
    // at its edge, and no depth.
    Light* cookie = MakeLight("cookie", kLightDirectional, Vector3f(3.0f, 0.0f, 0.0f), 1.0f, Vector3f(0.0f, 0.0f, 0.0f),
                              [](Light& l) { l.SetCookieSize(4.0f); });
    Object* texture = ClassRegistry::CreateObject(28, 0, kMemBaseObject, ObjectCreationMode::Default);
    m_Made.Adopt(texture);
    cookie->SetCookie(PPtr<TextureClassName>(texture->GetInstanceID()));
    cookie->Precompute();
    ASSERT_EQ(cookie->GetLightTextureKind(), kLightTextureDirectionalCookie);
    ASSERT_TRUE(ComputeLightMatrix(*cookie, cookie->GetWorldToLocalMatrix(), matrix.GetPtr()));
    ExpectVector(project(Vector3f(3.0f, 0.0f, 7.0f)), {0.5f, 0.5f, 0.0f, 1.0f}, "cookie centre");
    ExpectVector(project(Vector3f(5.0f, -2.0f, 1.0f)), {1.0f, 0.0f, 0.0f, 1.0f}, "cookie corner");

    // A directional light without cookie leaves the matrix as the previous light left it, in
    // an additive pass too.
    Light* sun = MakeLight("sun", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f));
    float* deviceMatrix = LightMatrix();
    for (int i = 0; i < 16; ++i)
        deviceMatrix[i] = static_cast<float>(i);
    EXPECT_FALSE(ComputeLightMatrix(*sun, sun->GetWorldToLocalMatrix(), deviceMatrix));
    SetupForwardAddLight(*sun, 1.0f, m_Device);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(deviceMatrix[i], static_cast<float>(i));
    SetupForwardAddLight(*point, 1.0f, m_Device);
    EXPECT_NE(deviceMatrix[0], 0.0f);
    EXPECT_NEAR(deviceMatrix[15], 1.0f, 1e-6f);
}

TEST_F(LightShaderParametersTest, ColourCookieAndKeywordOfALight)
{
    GetGlobalShaderKeywords().SetMask(0xFFull << 20 | 0x1F);
    Light* point = MakeLight("point", kLightPoint, Vector3f(0.0f, 0.0f, 0.0f), 2.0f, Vector3f(0.0f, 0.0f, 0.0f),
                             [](Light& l) { l.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f)); });
    Object* attenuation = ClassRegistry::CreateObject(28, 0, kMemBaseObject, ObjectCreationMode::Default);
    m_Made.Adopt(attenuation);
    SetLightKeyword(*point);
    EXPECT_EQ(LightKeywordBits(), 1u << kKeywordPoint);
    EXPECT_EQ(GetGlobalShaderKeywords().GetMask() >> 20, 0xFFu) << "other keywords stay";

    SetLightColorAndCookie(*point, 0.5f, m_Device);
    ExpectVector(Vector("_LightColor0"), {0.5f, 0.25f, 1.0f, 1.0f}, "final colour x fade");
    // The light's texture is bound when it resolves.
    BoundTextures().clear();
    Light* spot = MakeLight("spot", kLightSpot, Vector3f(0.0f, 0.0f, 0.0f));
    spot->SetCookie(PPtr<TextureClassName>(attenuation->GetInstanceID()));
    spot->Precompute();
    SetLightColorAndCookie(*spot, 1.0f, m_Device);
    ASSERT_EQ(BoundTextures().size(), 1u);
    EXPECT_EQ(BoundTextures()[0].first, "_LightTexture0");
    EXPECT_EQ(BoundTextures()[0].second, attenuation->GetInstanceID());
    SetLightKeyword(*spot);
    EXPECT_EQ(LightKeywordBits(), 1u << kKeywordSpot);
}

TEST_F(LightShaderParametersTest, VertexLightRecordsAndTheDeviceMaximum)
{
    Light* spot = MakeLight("spot", kLightSpot, Vector3f(1.0f, 2.0f, 3.0f), 1.0f, Vector3f(0.0f, 90.0f, 0.0f),
                            [](Light& l) { l.SetRange(5.0f); l.SetSpotAngle(40.0f); });
    Light* sun = MakeLight("sun", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, Vector3f(0.0f, 90.0f, 0.0f));
    Light* point = MakeLight("point", kLightPoint, Vector3f(-1.0f, 0.0f, 0.0f), 0.5f, Vector3f(0.0f, 0.0f, 0.0f),
                             [](Light& l) { l.SetRange(10.0f); });
    Light* area = MakeLight("area", kLightArea, Vector3f(0.0f, 9.0f, 0.0f));
    Light* odd = MakeLight("odd", 7, Vector3f(0.0f, 9.0f, 0.0f));

    const GfxVertexLight spotRecord = ComputeVertexLightRecord(*spot);
    EXPECT_NEAR(spotRecord.position[0], 1.0f, 1e-6f);
    EXPECT_NEAR(spotRecord.spotDirection[0], 1.0f, 1e-5f) << "local +z turned to +x";
    EXPECT_EQ(spotRecord.spotAngle, 40.0f);
    EXPECT_EQ(spotRecord.quadAtten, 1.0f);
    EXPECT_EQ(spotRecord.type, LightType::Spot);
    const GfxVertexLight sunRecord = ComputeVertexLightRecord(*sun);
    EXPECT_NEAR(sunRecord.position[0], 1.0f, 1e-5f) << "its forward direction";
    EXPECT_EQ(sunRecord.spotDirection[0], 1.0f);
    EXPECT_EQ(sunRecord.quadAtten, 0.0f);
    EXPECT_EQ(sunRecord.spotAngle, -1.0f);
    const GfxVertexLight pointRecord = ComputeVertexLightRecord(*point);
    EXPECT_EQ(pointRecord.position[0], -1.0f);
    EXPECT_NEAR(pointRecord.quadAtten, 0.25f, 1e-7f);
    EXPECT_EQ(pointRecord.spotAngle, -1.0f);
    EXPECT_EQ(pointRecord.color[0], 0.5f);
    EXPECT_EQ(pointRecord.range, 10.0f);
    const GfxVertexLight areaRecord = ComputeVertexLightRecord(*area);
    EXPECT_EQ(areaRecord.position[1], 0.0f);
    EXPECT_EQ(static_cast<int32_t>(areaRecord.type), kLightArea);
    {
        ConsoleCapture console;
        const GfxVertexLight oddRecord = ComputeVertexLightRecord(*odd);
        EXPECT_EQ(console.Prints().size(), 1u);
        EXPECT_TRUE(console.Contains("Unsupported light type"));
        EXPECT_EQ(static_cast<int32_t>(oddRecord.type), 7);
        EXPECT_EQ(oddRecord.range, odd->GetRange());
        EXPECT_EQ(oddRecord.color[0], odd->GetFinalColor().r);
        EXPECT_EQ(oddRecord.position[1], 0.0f) << "nothing but colour, range and type";
        EXPECT_EQ(oddRecord.quadAtten, 0.0f);
    }

    // At most the device's maximum are sent, each scaled by its active light's fade; the device
    // keeps that many lights.
    for (Light* light : {spot, sun, point, area})
        AddActive(light, [](ActiveLight& a) { a.fade = 0.5f; });
    const ActiveLight* lights[4] = {&m_Active.lights[0], &m_Active.lights[1], &m_Active.lights[2], &m_Active.lights[3]};
    GetGraphicsCaps().maxLights = 3;
    {
        ConsoleCapture console;
        SetupVertexLights(4, lights, m_Device);
        EXPECT_TRUE(console.Prints().empty());
    }
    ASSERT_EQ(m_Device.setLights.size(), 3u);
    EXPECT_EQ(m_Device.keptLightCount, 3);
    EXPECT_EQ(m_Device.setLights[2].index, 2);
    EXPECT_EQ(m_Device.setLights[2].light.color[0], 0.25f) << "final colour x fade";
    EXPECT_EQ(m_Device.setLights[2].light.color[3], 0.5f) << "alpha kept";
    EXPECT_TRUE(point->IsVertexLightRecordValid());
    // A changed value reaches the device with the next setup, whichever setter changed it.
    const struct
    {
        const char* name;
        void (*change)(Light&);
        float (*sent)(const GfxVertexLight&);
        float expected;
    } changes[] = {
        {"range", [](Light& l) { l.SetRange(3.0f); }, [](const GfxVertexLight& r) { return r.range; }, 3.0f},
        {"colour", [](Light& l) { l.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f)); },
         [](const GfxVertexLight& r) { return r.color[0]; }, 0.0f},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.name);
        m_Device.setLights.clear();
        change.change(*point);
        EXPECT_FALSE(point->IsVertexLightRecordValid());
        SetupVertexLights(4, lights, m_Device);
        ASSERT_EQ(m_Device.setLights.size(), 3u);
        EXPECT_EQ(change.sent(m_Device.setLights[2].light), change.expected);
    }
    GetGraphicsCaps().maxLights = 8;
    SetupVertexLights(2, lights, m_Device);
    EXPECT_EQ(m_Device.keptLightCount, 2);
}

TEST_F(LightShaderParametersTest, ScissorIsTheRoundedLightRectangleInTheTargetsOrigin)
{
    // Viewport (0.1, 0.2, 0.3, 0.4) of a 333 x 111 camera at (0.4, 0.6): (33.7, 22.8) to
    // (133.6, 67.2), rounded to (34, 23, 100, 44).
    const Rectf light(0.1f, 0.2f, 0.3f, 0.4f);
    const Rectf camera(0.4f, 0.6f, 333.0f, 111.0f);
    SetLightScissor(light, camera, m_Device);
    EXPECT_TRUE(m_Device.scissorEnabled);
    EXPECT_EQ((std::array<int, 4>{m_Device.scissor[0], m_Device.scissor[1], m_Device.scissor[2], m_Device.scissor[3]}),
              (std::array<int, 4>{34, 23, 100, 44}));

    // A device whose origin is the top-left flips it within the target.
    RecordingGfxDevice metal(GfxDeviceRenderer::Metal);
    metal.targetHeight = 200;
    SetLightScissor(light, camera, metal);
    EXPECT_EQ((std::array<int, 4>{metal.scissor[0], metal.scissor[1], metal.scissor[2], metal.scissor[3]}),
              (std::array<int, 4>{34, 200 - 23 - 44, 100, 44}));

    const int32_t remembered[4] = {1, 2, 3, 4};
    RestoreScissor(true, remembered, m_Device);
    EXPECT_TRUE(m_Device.scissorEnabled);
    EXPECT_EQ(m_Device.scissor[3], 4);
    RestoreScissor(false, remembered, m_Device);
    EXPECT_FALSE(m_Device.scissorEnabled);
}

// One directional, two point and one spot light on an object at the origin, two pixel lights:
// the spot light is important, so the first point light fills the second pixel slot, and the
// unimportant point light goes per vertex. Base pass, then the two additive passes.
TEST_F(LightShaderParametersTest, BaseAndAdditivePassValuesForOneObjectMatchTheHandComputedTable)
{
    m_Active.hasMainLight = true;
    Light* sun = MakeLight("sun", kLightDirectional, Vector3f(0.0f, 10.0f, 0.0f), 0.5f, Vector3f(90.0f, 0.0f, 0.0f),
                           [](Light& l) { l.SetColor(ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f)); });
    Light* spot = MakeLight("spot", kLightSpot, Vector3f(0.0f, 0.0f, -2.0f), 1.5f, Vector3f(0.0f, 0.0f, 0.0f),
                            [](Light& l) { l.SetRange(10.0f); l.SetRenderMode(kLightRenderModeImportant); });
    Light* lamp = MakeLight("lamp", kLightPoint, Vector3f(2.0f, 0.0f, 0.0f), 2.0f, Vector3f(0.0f, 0.0f, 0.0f),
                            [](Light& l) { l.SetRange(10.0f); l.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f)); });
    Light* candle = MakeLight("candle", kLightPoint, Vector3f(0.0f, 3.0f, 4.0f), 1.0f, Vector3f(0.0f, 0.0f, 0.0f),
                              [](Light& l) {
                                  l.SetRange(5.0f);
                                  l.SetRenderMode(kLightRenderModeNotImportant);
                                  l.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
                              });
    for (Light* light : {sun, spot, lamp, candle})
        AddActive(light);
    ForwardObjectLightsOptions options;
    options.pixelLightCount = 2;
    options.ambient = ColorRGBAf(0.2f, 0.1f, 0.05f, 1.0f);
    const ForwardObjectLights& record = Build(options);

    ASSERT_NE(record.mainLight, nullptr);
    EXPECT_EQ(record.mainLight->light, sun);
    EXPECT_EQ(Names(record.GetAdditiveLights(), record.additiveLightCount),
              (std::vector<std::string>{"spot", "lamp"}));
    EXPECT_EQ(Names(record.GetVertexLights(), record.vertexLightCount), (std::vector<std::string>{"candle"}));
    EXPECT_EQ(record.pixelFade, 1.0f);
    EXPECT_EQ(record.vertexFade, 1.0f);

    SetupForwardBaseLights(record, m_Device);
    // Ambient alone in SH: the constant term is the ambient colour itself.
    ExpectVector(Vector("kesto_SHAr"), {0.0f, 0.0f, 0.0f, 0.2f}, "SHAr");
    ExpectVector(Vector("kesto_SHAg"), {0.0f, 0.0f, 0.0f, 0.1f}, "SHAg");
    ExpectVector(Vector("kesto_SHAb"), {0.0f, 0.0f, 0.0f, 0.05f}, "SHAb");
    ExpectVector(Vector("kesto_SHBr"), {0.0f, 0.0f, 0.0f, 0.0f}, "SHBr");
    ExpectVector(Vector("kesto_SHC"), {0.0f, 0.0f, 0.0f, 1.0f}, "SHC");
    // The candle per vertex: intensity 1 x 2, attenuation 25 / 5².
    ExpectVector(Vector("kesto_4LightPosX0"), {0.0f, 0.0f, 0.0f, 0.0f}, "x");
    ExpectVector(Vector("kesto_4LightPosY0"), {3.0f, 0.0f, 0.0f, 0.0f}, "y");
    ExpectVector(Vector("kesto_4LightPosZ0"), {4.0f, 0.0f, 0.0f, 0.0f}, "z");
    ExpectVector(Vector("kesto_4LightAtten0"), {1.0f, 1.0f, 1.0f, 1.0f}, "attenuation");
    ExpectVector(Vector("kesto_LightColor0"), {2.0f, 1.0f, 0.0f, 2.0f}, "candle colour");
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(GetVertexLightKeyword()));
    // The sun, turned 90 degrees about x, shines down -y: towards it is +y.
    ExpectVector(Vector("_WorldSpaceLightPos0"), {0.0f, 1.0f, 0.0f, 0.0f}, "sun direction");
    ExpectVector(Vector("_LightColor0"), {0.5f, 0.4f, 0.3f, 0.5f}, "sun colour");
    EXPECT_EQ(LightKeywordBits(), 1u << kKeywordDirectional);

    SetupForwardAddLight(*record.GetAdditiveLights()[0]->light, record.pixelFade, m_Device);
    ExpectVector(Vector("_WorldSpaceLightPos0"), {0.0f, 0.0f, -2.0f, 1.0f}, "spot position");
    ExpectVector(Vector("_LightColor0"), {1.5f, 1.5f, 1.5f, 1.5f}, "spot colour");
    EXPECT_EQ(LightKeywordBits(), 1u << kKeywordSpot);
    // The object's centre, 2 in front of the spot light: z 0.2 of the range, w = 2·tan(15°)·0.2.
    const float* spotMatrix = LightMatrix();
    const float w = 2.0f * std::tan(15.0f * 3.14159265f / 180.0f) * 0.2f;
    ExpectVector({spotMatrix[12], spotMatrix[13], spotMatrix[14], spotMatrix[15]}, {0.0f, 0.0f, 0.2f, w}, "spot");

    SetupForwardAddLight(*record.GetAdditiveLights()[1]->light, 1.0f, m_Device);
    ExpectVector(Vector("_WorldSpaceLightPos0"), {2.0f, 0.0f, 0.0f, 1.0f}, "lamp position");
    ExpectVector(Vector("_LightColor0"), {0.0f, 2.0f, 0.0f, 2.0f}, "lamp colour");
    EXPECT_EQ(LightKeywordBits(), 1u << kKeywordPoint);
    const float* pointMatrix = LightMatrix();
    // The object's centre is 2 from the lamp along -x: (-0.2, 0, 0) in the range's unit sphere.
    EXPECT_NEAR(pointMatrix[12], -0.2f, 1e-6f);
    EXPECT_NEAR(pointMatrix[0], 0.1f, 1e-6f);
}
} // namespace light_shader_parameters_tests
