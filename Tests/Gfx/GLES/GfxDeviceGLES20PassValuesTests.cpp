#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/TextureCombinersGLES.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace PassValuesTest
{
namespace
{
// The 2.0 device with its texture binding and colour hand-over recorded.
class SpyDeviceGLES20 : public GfxDeviceGLES20
{
public:
    void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override
    {
        boundUnits.push_back(unit);
        GfxDeviceGLES20::SetTexture(stage, unit, samplerUnit, texture, dimension, mipBias);
    }
    void SetTextures(TextureCombinersHandle* combiners, const TextureBinding* bindings, const float* colors) override
    {
        const int count = combiners ? GetTextureCombinersGLES(combiners)->stageCount : 0;
        handedColors.assign(colors, colors + 4 * count);
        GfxDeviceGLES20::SetTextures(combiners, bindings, colors);
    }

    std::vector<int> boundUnits;
    std::vector<float> handedColors;
};

// A GLSL program as far as the device's program selection looks at it.
class FakeGlslProgram : public GpuProgram
{
public:
    FakeGlslProgram() { m_Kind = GpuProgramKind::GLES; }
    void ApplyGpuProgram(const GpuProgramParamTable&, const uint8_t*) override {}
};

class GLES20PassValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The host surface outlives the fixture and is shared with the device tests, which
        // expect it at this size.
        if (!OpenHeadlessGLDisplay(kSurfaceWidth, kSurfaceHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        SetSelectedRenderingAPI(2);
        ConsoleCapture quiet;
        ASSERT_TRUE(InitializeGLESContext(2));
        InitCapsGLES20(GetGraphicsCaps());
        device = new SpyDeviceGLES20();
        SetCurrentGfxDevice(device);
    }

    void TearDown() override
    {
        if (device == nullptr)
            return;
        SetCurrentGfxDevice(nullptr);
        delete device;
    }

    static constexpr int kSurfaceWidth = 64;
    static constexpr int kSurfaceHeight = 32;

    static ShaderLabTextureEnvironment Stage(uint32_t combiner, float red)
    {
        ShaderLabTextureEnvironment stage{};
        stage.textureNameID = -1;
        stage.textureDimension = 2;
        stage.colorCombiner = stage.alphaCombiner = combiner;
        for (int channel = 0; channel < 4; ++channel)
            stage.colorChannels[channel] = {channel == 0 ? red : 1.0f, -1};
        stage.colorVectorNameID = -1;
        return stage;
    }

    SpyDeviceGLES20* device = nullptr;
};

Matrix4x4f Scaled(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetScale({x, y, z});
    return matrix;
}

void ExpectVector(const float* actual, std::initializer_list<float> expected, const char* what)
{
    int i = 0;
    for (float value : expected)
        EXPECT_FLOAT_EQ(actual[i++], value) << what << " component " << i - 1;
}
} // namespace

TEST_F(GLES20PassValuesTest, TransformsLightsAndMaterial)
{
    // The view resets the world matrix and the view-projection follows it.
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    device->SetProjectionMatrix(projection);
    device->SetWorldMatrix(Scaled(2, 2, 2));
    const Matrix4x4f view = Scaled(1, 3, 1);
    device->SetViewMatrix(view);
    EXPECT_TRUE(Matrix4x4f(device->GetWorldMatrix()).IsIdentity());
    const Matrix4x4f viewProjection = projection * view;
    EXPECT_EQ(std::memcmp(device->GetBuiltinParamValues().matrices[kShaderMatViewProj], viewProjection.m_Data, 64), 0);

    // The world-view product is made once and kept until a matrix changes.
    device->SetWorldMatrix(Scaled(2, 1, 1));
    EXPECT_EQ(device->GetTransformDirtyBits() & 3u, 3u);
    float first[16], second[16];
    device->GetWorldViewMatrix(first);
    EXPECT_EQ(device->GetTransformDirtyBits() & 3u, 0u);
    device->GetWorldViewMatrix(second);
    EXPECT_EQ(std::memcmp(first, second, sizeof(first)), 0);
    EXPECT_FLOAT_EQ(first[0], 2.0f);
    EXPECT_FLOAT_EQ(first[5], 3.0f);

    // Lights from the first disabled one up to the fourth go dark and point down the z axis.
    GfxVertexLight light;
    light.type = LightType::Spot;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 0.5f;
    for (int index = 0; index < 4; ++index)
        device->SetLight(index, light);
    device->DisableLights(2);
    EXPECT_EQ(device->GetState().lightCount, 2);
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    for (int index = 0; index < 4; ++index)
    {
        const float* color = values.vectors[kShaderVecLightColor0 + index];
        const float* position = values.vectors[kShaderVecLightPosition0 + index];
        if (index < 2)
            EXPECT_NE(color[0], 0.0f) << index;
        else
        {
            ExpectVector(color, {0, 0, 0, 0}, "disabled colour");
            ExpectVector(position, {0, 0, 1, 0}, "disabled position");
        }
    }
    device->DisableLights(6);
    EXPECT_EQ(device->GetState().lightCount, 4);

    // A light beyond the fourth changes nothing.
    const BuiltinShaderParamValues before = values;
    light.type = LightType::Point;
    device->SetLight(5, light);
    EXPECT_EQ(std::memcmp(&before, &values, sizeof(before)), 0);
    EXPECT_EQ(device->GetState().lightTypes[5], 1);
    device->SetLight(4, light);
    EXPECT_EQ(device->GetState().lightTypes[4], 1);

    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f}, diffuse[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    struct Case
    {
        float shininess, stored;
    };
    for (const Case& c : {Case{0.25f, 32.0f}, Case{2.0f, 128.0f}, Case{-1.0f, 0.0f}})
    {
        device->SetMaterial(ambient, diffuse, diffuse, ambient, c.shininess);
        EXPECT_FLOAT_EQ(device->GetState().materialShininess, c.stored) << c.shininess;
    }
    ExpectVector(device->GetState().materialAmbient, {0.1f, 0.2f, 0.3f, 1.0f}, "ambient");
    ExpectVector(device->GetState().materialDiffuse, {0.5f, 0.6f, 0.7f, 0.8f}, "diffuse");
    ExpectVector(device->GetState().materialSpecular, {0.5f, 0.6f, 0.7f, 1.0f}, "specular");
    ExpectVector(device->GetState().materialEmission, {0.1f, 0.2f, 0.3f, 1.0f}, "emission");
}

TEST_F(GLES20PassValuesTest, ProjectiveFlagFollowsTheBottomRow)
{
    Matrix4x4f projective;
    projective[3] = 0.5f;
    struct Case
    {
        const char* name;
        TextureDimension dimension;
        bool identity;
        Matrix4x4f matrix;
        bool projective;
    };
    const Case cases[] = {
        {"affine", TextureDimension::Tex2D, false, Scaled(2, 2, 1), false},
        {"bottom row set", TextureDimension::Tex2D, false, projective, true},
        {"identity requested", TextureDimension::Tex2D, true, projective, false},
        {"cube", TextureDimension::Cube, false, projective, false},
    };
    for (const Case& c : cases)
    {
        device->SetTextureTransform(1, c.dimension, 0, c.identity, c.matrix.m_Data);
        const TextureUnitStateGLES& unit = device->GetState().textureUnits[1];
        EXPECT_EQ(unit.projectiveMatrix != 0, c.projective) << c.name;
        EXPECT_EQ(unit.textureMatrix.IsIdentity(), c.identity) << c.name;
    }
}

TEST_F(GLES20PassValuesTest, CombinersNeedRoomForPositionColourAndNormal)
{
    const ShaderLabTextureEnvironment stages[2] = {Stage(0x01010004u, 1), Stage(0x01010004u, 1)};
    GraphicsCaps& caps = GetGraphicsCaps();
    const int saved = caps.gles.maxAttributes;
    caps.gles.maxAttributes = 5;
    TextureCombinersHandle* tooMany = device->CreateTextureCombiners(2, stages, nullptr, false, false);
    TextureCombinersHandle* fits = device->CreateTextureCombiners(1, stages, nullptr, false, false);
    caps.gles.maxAttributes = saved;
    EXPECT_EQ(tooMany, nullptr);
    ASSERT_NE(fits, nullptr);
    device->DeleteTextureCombiners(fits);
    EXPECT_EQ(fits, nullptr);
}

TEST_F(GLES20PassValuesTest, PassTexturesBindTheUnitsThatExistAndColourEveryStage)
{
    const int32_t tint = FastPropertyName::FromString("_PassValuesTint");
    const int32_t green = FastPropertyName::FromString("_PassValuesGreen");
    ShaderPropertySheet sheet;
    const float tintValue[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    sheet.SetVector(tint, tintValue);
    sheet.SetFloat(green, 0.125f);

    ShaderLabTextureEnvironment stages[3] = {Stage(0x01010001u, 0.1f), Stage(0x01010002u, 0.2f),
                                             Stage(0x01020003u, 0.3f)};
    stages[1].colorVectorNameID = tint;
    stages[2].colorChannels[1] = {9.0f, green};

    GraphicsCaps& caps = GetGraphicsCaps();
    const int savedUnits = caps.maxTexUnits;
    caps.maxTexUnits = 2;
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(3, stages, nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    device->SetPassTextures(combiners, &sheet);
    caps.maxTexUnits = savedUnits;

    EXPECT_EQ(device->boundUnits, (std::vector<int>{0, 1}));
    EXPECT_EQ(device->GetState().activeTextureUnitCount, 2);
    ASSERT_EQ(device->handedColors.size(), 12u);
    ExpectVector(&device->handedColors[0], {0.1f, 1, 1, 1}, "inline colour");
    ExpectVector(&device->handedColors[4], {0.25f, 0.5f, 0.75f, 1.0f}, "vector property");
    ExpectVector(&device->handedColors[8], {0.3f, 0.125f, 1, 1}, "float property");
    const TextureUnitStateGLES* units = device->GetState().textureUnits;
    ExpectVector(units[1].environmentColor, {0.25f, 0.5f, 0.75f, 1.0f}, "unit 1 colour");
    EXPECT_EQ(units[0].colorCombiner, 0x01010001u);
    EXPECT_EQ(units[1].alphaCombiner, 0x01010002u);
    EXPECT_EQ(units[2].colorCombiner, 0xFFFFFFFFu);
    device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES20PassValuesTest, TexGenQueriesAnswerFromTheMasksOnTheFixedFunctionPath)
{
    FakeGlslProgram program;
    GpuProgramParamTable table;
    GpuProgram* programs[kShaderTypeCount] = {&program};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {&table};
    const uint8_t* values[kShaderTypeCount] = {};

    ShaderLabTextureEnvironment stages[3] = {Stage(0x01010001u, 0), Stage(0x01010001u, 0), Stage(0x01010001u, 0)};
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(3, stages, nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    TextureBinding bindings[3] = {};
    const int texGens[3] = {2, 1, 3};
    for (int unit = 0; unit < 3; ++unit)
    {
        bindings[unit].flags = static_cast<uint16_t>(2 | texGens[unit] << 4 | 0x100);
        bindings[unit].textureID = unit + 1;
    }
    const float colors[12] = {};
    // A unit beyond the pass keeps no texgen bit.
    device->SetTextureTransform(5, TextureDimension::Tex2D, 2, true, nullptr);
    device->SetShadersThreadable(programs, tables, values);
    EXPECT_TRUE(device->IsShaderActive(0));
    device->SetTextures(combiners, bindings, colors);
    EXPECT_FALSE(device->IsShaderActive(0));

    struct Case
    {
        int unit;
        bool position, normal;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, false}, Case{5, false, false}})
    {
        EXPECT_EQ(device->IsTexGenPositionUnit(c.unit), c.position) << c.unit;
        EXPECT_EQ(device->IsTexGenNormalUnit(c.unit), c.normal) << c.unit;
    }
    EXPECT_EQ(device->GetState().texGenPositionMask, 0b101u);
    EXPECT_EQ(device->GetState().texGenNormalMask, 0b010u);
    EXPECT_TRUE(device->AnyTexGenPosition());
    EXPECT_TRUE(device->AnyTexGenNormal());

    // With a GLSL program current every query answers no.
    device->SetShadersThreadable(programs, tables, values);
    EXPECT_FALSE(device->IsTexGenPositionUnit(0));
    EXPECT_FALSE(device->AnyTexGenPosition());
    EXPECT_FALSE(device->AnyTexGenNormal());
    GpuProgram* none[kShaderTypeCount] = {};
    device->SetShadersThreadable(none, tables, values);
    EXPECT_FALSE(device->IsShaderActive(0));
    device->DeleteTextureCombiners(combiners);
}
} // namespace PassValuesTest
