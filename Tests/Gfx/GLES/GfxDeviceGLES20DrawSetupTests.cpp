#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace DrawSetupTest
{
namespace
{
constexpr int kSurfaceWidth = 64;
constexpr int kSurfaceHeight = 32;

// Driver functions the test calls itself: reading uniforms back and drawing its own arrays.
struct TestGL
{
    void (*GetUniformfv)(GLuint, GLint, GLfloat*);
    void (*TexParameteri)(GLenum, GLenum, GLint);
    void (*VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
    void (*EnableVertexAttribArray)(GLuint);
    void (*DisableVertexAttribArray)(GLuint);
    void (*DrawArrays)(GLenum, GLint, GLsizei);

    static TestGL Load()
    {
        const auto proc = [](const char* name) { return HostGLGetProcAddress(name); };
        return {reinterpret_cast<void (*)(GLuint, GLint, GLfloat*)>(proc("glGetUniformfv")),
                reinterpret_cast<void (*)(GLenum, GLenum, GLint)>(proc("glTexParameteri")),
                reinterpret_cast<void (*)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)>(
                    proc("glVertexAttribPointer")),
                reinterpret_cast<void (*)(GLuint)>(proc("glEnableVertexAttribArray")),
                reinterpret_cast<void (*)(GLuint)>(proc("glDisableVertexAttribArray")),
                reinterpret_cast<void (*)(GLenum, GLint, GLsizei)>(proc("glDrawArrays"))};
    }
};

// The real driver with compile and link results that can be made to fail.
struct FailingGL
{
    static inline bool failCompiles = false;
    static inline bool failLinks = false;

    static void GetShaderiv(GLuint shader, GLenum name, GLint* value)
    {
        GetRealGLESDispatch().GetShaderiv(shader, name, value);
        if (name == GL_COMPILE_STATUS && failCompiles)
            *value = GL_FALSE;
    }
    static void GetProgramiv(GLuint program, GLenum name, GLint* value)
    {
        GetRealGLESDispatch().GetProgramiv(program, name, value);
        if (name == GL_LINK_STATUS && failLinks)
            *value = GL_FALSE;
    }
};

class GLES20DrawSetupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kSurfaceWidth, kSurfaceHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        SetSelectedRenderingAPI(2);
        RegisterGfxDeviceGLES20();
        ConsoleCapture quiet;
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        ASSERT_NE(device, nullptr);
        SetCurrentGfxDevice(device);
        gl = TestGL::Load();
        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->DisableFog();
        device->SetFFLighting(false, false, 0);
        GfxBlendState blend;
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
        device->SetRasterState(device->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    }

    void TearDown() override
    {
        for (TextureCombinersHandle*& combiners : combinersMade)
            device->DeleteTextureCombiners(combiners);
        SetGLESDispatch(nullptr);
        FailingGL::failCompiles = FailingGL::failLinks = false;
        DestroyGfxDeviceGLES20(device);
    }

    // One 2D stage per combiner, bound with the given texgen mode and matrix.
    void SetStages(std::initializer_list<uint32_t> combiners, int texGen = 0, const Matrix4x4f* matrix = nullptr)
    {
        std::vector<ShaderLabTextureEnvironment>& stages = stageRecords.emplace_back();
        for (uint32_t combiner : combiners)
        {
            ShaderLabTextureEnvironment stage{};
            stage.textureNameID = stage.colorVectorNameID = -1;
            stage.textureDimension = 2;
            stage.colorCombiner = stage.alphaCombiner = combiner;
            stages.push_back(stage);
        }
        TextureCombinersHandle* handle =
            device->CreateTextureCombiners(static_cast<int>(stages.size()), stages.data(), nullptr, false, false);
        ASSERT_NE(handle, nullptr);
        combinersMade.push_back(handle);
        std::vector<TextureBinding> bindings(stages.size());
        for (TextureBinding& binding : bindings)
        {
            binding = {};
            binding.flags = static_cast<uint16_t>(2 | texGen << 4 | (matrix == nullptr ? 0x100 : 0));
            const Matrix4x4f identity;
            std::memcpy(binding.matrix, (matrix ? *matrix : identity).m_Data, sizeof(binding.matrix));
        }
        const std::vector<float> colors(4 * stages.size(), 0.0f);
        device->SetTextures(handle, bindings.data(), colors.data());
    }

    std::vector<float> Uniform(const char* name, int count)
    {
        GLint program = 0;
        GetRealGLESDispatch().GetIntegerv(GL_CURRENT_PROGRAM, &program);
        const GLint location = GetRealGLESDispatch().GetUniformLocation(static_cast<GLuint>(program), name);
        std::vector<float> values(16, -99.0f);
        if (location != -1)
            gl.GetUniformfv(static_cast<GLuint>(program), location, values.data());
        values.resize(static_cast<size_t>(count));
        return values;
    }

    // A quad over the whole surface from test-side arrays: position, colour, normal, uv.
    void DrawQuad(const float color[4])
    {
        static const float positions[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
        static const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        static const float uvs[] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
        float colors[16];
        for (int vertex = 0; vertex < 4; ++vertex)
            std::memcpy(colors + 4 * vertex, color, 16);
        // Locations bound by the programs: vertex 0, colour 1, normal 2, first coordinate 3.
        gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, positions);
        gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, colors);
        gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, normals);
        gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, uvs);
        for (GLuint attribute = 0; attribute < 4; ++attribute)
            gl.EnableVertexAttribArray(attribute);
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        for (GLuint attribute = 0; attribute < 4; ++attribute)
            gl.DisableVertexAttribArray(attribute);
    }

    std::vector<uint8_t> CenterPixel()
    {
        std::vector<uint8_t> rgba(4 * kSurfaceWidth * kSurfaceHeight);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSurfaceWidth, kSurfaceHeight, rgba.data()));
        const size_t center = 4 * ((kSurfaceHeight / 2) * kSurfaceWidth + kSurfaceWidth / 2);
        return {rgba.begin() + center, rgba.begin() + center + 4};
    }

    GfxDeviceGLES20* device = nullptr;
    TestGL gl{};
    std::vector<std::vector<ShaderLabTextureEnvironment>> stageRecords;
    std::vector<TextureCombinersHandle*> combinersMade;
};

void ExpectMatrix(const std::vector<float>& actual, const Matrix4x4f& expected, const char* what)
{
    ASSERT_EQ(actual.size(), 16u) << what;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " element " << i;
}

void ExpectPixel(const std::vector<uint8_t>& pixel, std::initializer_list<int> expected, const char* what)
{
    int i = 0;
    for (int value : expected)
    {
        EXPECT_NEAR(pixel[i], value, 2) << what << " channel " << i;
        ++i;
    }
}
} // namespace

TEST_F(GLES20DrawSetupTest, EqualStatesShareGeneratedShadersAndPrograms)
{
    using namespace FixedFunctionTest;
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    const auto compilesAfterDraw = [&] {
        counter.Reset();
        device->ApplyFixedFunctionOrProgram(false);
        EXPECT_TRUE(device->CanDraw());
        return counter.CountOf("glCompileShader(");
    };
    SetStages({kModulate});
    EXPECT_EQ(compilesAfterDraw(), 2);
    EXPECT_EQ(compilesAfterDraw(), 0) << "the same state again";

    GfxBlendState alphaTested;
    alphaTested.alphaTest = 5;
    device->SetBlendState(device->CreateBlendState(alphaTested), 0.5f);
    EXPECT_EQ(compilesAfterDraw(), 1) << "a new alpha test reuses the vertex shader";
    EXPECT_EQ(counter.CountOf("glLinkProgram("), 1);

    GfxFogParams fog;
    fog.mode = FogMode::Exp;
    fog.density = 0.5f;
    device->EnableFog(fog);
    EXPECT_EQ(compilesAfterDraw(), 2) << "a new fog mode needs both shaders";

    const FixedFunctionCacheGLES& cache = GetFixedFunctionCacheGLES20();
    EXPECT_EQ(cache.programs.size(), 3u);
    EXPECT_EQ(cache.vertexShaders.size(), 2u);
    EXPECT_EQ(cache.fragmentShaders.size(), 3u);

    device->ReleaseGPUObjects();
    EXPECT_TRUE(cache.programs.empty());
    EXPECT_TRUE(cache.vertexShaders.empty());
    EXPECT_TRUE(cache.fragmentShaders.empty());
}

TEST_F(GLES20DrawSetupTest, FailedShadersAndProgramsStayCachedAndTheirDrawsAreSkipped)
{
    GLESDispatch failing = GetRealGLESDispatch();
    failing.GetShaderiv = FailingGL::GetShaderiv;
    failing.GetProgramiv = FailingGL::GetProgramiv;
    SetGLESDispatch(&failing);
    CountingGLESDispatch counter(&failing);
    FailingGL::failCompiles = FailingGL::failLinks = true;

    ConsoleCapture capture;
    device->ApplyFixedFunctionOrProgram(false);
    EXPECT_FALSE(device->CanDraw());
    EXPECT_EQ(counter.CountOf("glCompileShader("), 2);
    EXPECT_EQ(counter.CountOf("glLinkProgram("), 1);
    EXPECT_EQ(counter.CountOf("glUseProgram("), 0) << "program 0 is never made current";
    const std::string message = "Fixed-function program could not be linked; its draws are skipped";
    EXPECT_TRUE(capture.Contains(message));

    counter.Reset();
    const size_t printsBefore = capture.Prints().size();
    device->ApplyFixedFunctionOrProgram(false);
    EXPECT_FALSE(device->CanDraw());
    EXPECT_EQ(counter.CountOf("glCompileShader("), 0);
    EXPECT_EQ(counter.CountOf("glLinkProgram("), 0);
    EXPECT_EQ(capture.Prints().size(), printsBefore) << "reported once";
}

TEST_F(GLES20DrawSetupTest, PerDrawValuesReachTheProgram)
{
    GfxFogParams fog;
    fog.mode = FogMode::Linear;
    fog.start = 5.0f;
    fog.end = 25.0f;
    fog.color[0] = 0.5f;
    device->EnableFog(fog);
    device->SetFFLighting(true, false, 0);
    GfxVertexLight light;
    light.type = LightType::Directional;
    device->SetLight(0, light);
    device->DisableLights(1);
    // Uniform scale by 3, told to the device as its scale kind and the inverse scale.
    Matrix4x4f world;
    world.SetScale({3, 3, 3});
    world.SetPosition({1, 2, 3});
    device->SetWorldMatrix(world);
    device->SetWorldTransformType(1, false);
    device->SetBuiltinScale(1.0f / 3.0f);
    Matrix4x4f unitMatrix;
    unitMatrix.SetScale({2, 1, 1});
    SetStages({FixedFunctionTest::kModulate}, 3, &unitMatrix);

    device->ApplyFixedFunctionOrProgram(false);
    ASSERT_TRUE(device->CanDraw());
    const float* fogParams = device->GetBuiltinParamValues().vectors[kShaderVecFogParams];
    EXPECT_FLOAT_EQ(fogParams[2], -0.05f);
    EXPECT_FLOAT_EQ(fogParams[3], 1.25f);
    const std::vector<float> sentFog = Uniform("_glesFogParams", 4);
    EXPECT_FLOAT_EQ(sentFog[2], -0.05f);
    EXPECT_FLOAT_EQ(sentFog[3], 1.25f);
    EXPECT_FLOAT_EQ(Uniform("_glesFogColor", 1)[0], 0.5f);

    const std::vector<float> normal = Uniform("_glesNormalMatrix", 9);
    const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(normal[i], identity3[i], 1e-5f) << "normal matrix element " << i;
    // Eye linear: the unit's matrix times the model-view (view is the identity here).
    ExpectMatrix(Uniform("glstate_matrix_texture0", 16), unitMatrix * world, "eye linear");

    // Cube reflection and cube normal: the model-view without scale and translation.
    for (int texGen : {4, 5})
    {
        SetStages({FixedFunctionTest::kModulate}, texGen);
        device->ApplyFixedFunctionOrProgram(false);
        Matrix4x4f expected;
        ExpectMatrix(Uniform("glstate_matrix_texture0", 16), expected, texGen == 4 ? "reflection" : "normal");
    }
}

TEST_F(GLES20DrawSetupTest, QuadsAreTexturedAndLit)
{
    const GLESDispatch& real = GetRealGLESDispatch();
    GLuint texture = 0;
    real.GenTextures(1, &texture);
    real.ActiveTexture(GL_TEXTURE0);
    real.BindTexture(GL_TEXTURE_2D, texture);
    const uint8_t orange[16] = {255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255};
    real.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, orange);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Texture times vertex colour.
    SetStages({FixedFunctionTest::kModulate});
    real.BindTexture(GL_TEXTURE_2D, texture);
    device->ApplyFixedFunctionOrProgram(false);
    ASSERT_TRUE(device->CanDraw());
    const float halfRed[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    DrawQuad(halfRed);
    ExpectPixel(CenterPixel(), {128, 128, 0, 255}, "textured");
    real.DeleteTextures(1, &texture);

    // A directional light straight onto the quad's normal: the material's diffuse colour.
    SetStages({});
    device->SetFFLighting(true, false, 0);
    const float black[4] = {0, 0, 0, 1}, diffuse[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    device->SetMaterial(black, diffuse, black, black, 0.0f);
    device->SetAmbient(black);
    GfxVertexLight light;
    light.type = LightType::Directional;
    light.position[2] = -1.0f;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    device->SetLight(0, light);
    device->DisableLights(1);
    device->ApplyFixedFunctionOrProgram(false);
    ASSERT_TRUE(device->CanDraw());
    const float white[4] = {1, 1, 1, 1};
    DrawQuad(white);
    ExpectPixel(CenterPixel(), {255, 128, 64, 255}, "lit");
}
TEST_F(GLES20DrawSetupTest, CurrentGlslProgramGetsItsValuesAndTheObjectMatrices)
{
    const char* const text = "!!GLES\n"
                             "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "uniform highp mat4 glstate_matrix_mvp;\n"
                             "uniform highp mat4 _Object2World;\n"
                             "void main() { gl_Position = glstate_matrix_mvp * (_Object2World * _glesVertex); }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "uniform lowp vec4 _DrawSetupTint;\n"
                             "void main() { gl_FragColor = _DrawSetupTint; }\n"
                             "#endif\n";
    GpuProgramParameters parameters;
    std::unique_ptr<GpuProgram> program(device->CreateGpuProgram(text, parameters));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParamTable& table = *parameters.paramTable;
    table.FinalizeIfChanged();
    ShaderPropertySheet sheet;
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    sheet.SetVector(FastPropertyName::FromString("_DrawSetupTint"), tint);
    std::vector<uint8_t> values(static_cast<size_t>(table.GetValueSize()));
    table.WriteValues(&sheet, values.data());

    Matrix4x4f projection, world;
    projection.SetScale({0.5f, 0.5f, 0.5f});
    world.SetPosition({0.25f, 0, 0});
    device->SetProjectionMatrix(projection);
    device->SetWorldMatrix(world);
    GpuProgram* programs[kShaderTypeCount] = {program.get()};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {&table};
    const uint8_t* packed[kShaderTypeCount] = {values.data()};
    device->SetShadersThreadable(programs, tables, packed);
    EXPECT_TRUE(device->IsShaderActive(0));

    device->ApplyFixedFunctionOrProgram(false);
    ASSERT_TRUE(device->CanDraw());
    GLint current = 0;
    GetRealGLESDispatch().GetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), static_cast<GlslGpuProgramGLES&>(*program).GetVariant(0).program);
    ExpectMatrix(Uniform("glstate_matrix_mvp", 16), projection * world, "model-view-projection");
    ExpectMatrix(Uniform("_Object2World", 16), world, "object to world");
    const std::vector<float> sentTint = Uniform("_DrawSetupTint", 4);
    EXPECT_EQ(sentTint, std::vector<float>(tint, tint + 4));
    EXPECT_EQ(device->GetBuiltinParamIndices(0), &table.GetBuiltinParams());
    device->SetShadersThreadable(nullptr, nullptr, nullptr);
}
} // namespace DrawSetupTest
