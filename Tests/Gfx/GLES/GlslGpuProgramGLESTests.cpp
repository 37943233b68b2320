#include "Kits/Host/HostFolders.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GLES/GlslShaderObjectsGLES.h"
#include "Runtime/Gfx/GLES/GlslUniformParamsGLES.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace
{
constexpr int kGlslSurfaceWidth = 64;
constexpr int kGlslSurfaceHeight = 32;

// A program made through the device with the outputs of its creation.
struct MadeGlslProgram
{
    std::unique_ptr<GpuProgramParameters> parameters = std::make_unique<GpuProgramParameters>();
    std::unique_ptr<GpuProgram> program;

    GlslGpuProgramGLES& Glsl() { return static_cast<GlslGpuProgramGLES&>(*program); }
    GpuProgramParamTable& Table() { return *parameters->paramTable; }
    ShaderChannelMap& Channels() { return *parameters->channelMap; }
};

template <typename Function>
Function GLFunction(const char* name)
{
    return reinterpret_cast<Function>(GetGLProcAddress(name));
}

// A fresh OpenGL ES 2.0 device of the player's own making (the GLSL factory installed by the
// device registration), with a data folder of its own for the program-binary cache.
class GlslProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetHostUserDataFolder(m_DataFolder.Path());
        if (!OpenHeadlessGLDisplay(kGlslSurfaceWidth, kGlslSurfaceHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        SetSelectedRenderingAPI(2);
        RegisterGfxDeviceGLES20();
        SetCurrentShaderName("Test/Glsl");
        MakeDevice();
        m_SavedCaps = GetGraphicsCaps();
    }

    void TearDown() override
    {
        if (device != nullptr)
        {
            GetGraphicsCaps() = m_SavedCaps;
            DestroyGfxDeviceGLES20(device);
        }
        SetAppShellGLESHooks(AppShellGLESHooks());
        SetHostUserDataFolder("");
        SetCurrentShaderName("");
    }

    void MakeDevice()
    {
        ConsoleCapture quiet;
        ASSERT_TRUE(StartGraphicsDevice());
        device = static_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
        device->BindCurrentTargets();
        // The context outlives devices, and earlier tests leave blending, stencil and culling
        // on in it; the draws here expect none of them (a new device leaves depth off itself).
        GfxRasterState noCulling;
        noCulling.cullMode = 0;
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        device->SetRasterState(device->CreateRasterState(noCulling));
        device->SetStencilState(device->CreateStencilState(GfxStencilState()), 0);
    }

    void RemakeDevice()
    {
        DestroyGfxDeviceGLES20(device);
        device = nullptr;
        MakeDevice();
    }

    MadeGlslProgram Make(const std::string& text, const char* prefix = "!!GLES")
    {
        MadeGlslProgram made;
        made.program.reset(device->CreateGpuProgram((prefix + text).c_str(), *made.parameters));
        return made;
    }

    // A quad over the whole surface whose depth runs from zLeft to zRight.
    void DrawQuad(float zLeft = 0.0f, float zRight = 0.0f)
    {
        const float corners[] = {-1, -1, zLeft, 1, 1, -1, zRight, 1, -1, 1, zLeft, 1, 1, 1, zRight, 1};
        const GLESDispatch& gl = GetRealGLESDispatch();
        gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, corners);
        gl.EnableVertexAttribArray(0);
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.DisableVertexAttribArray(0);
    }

    std::array<int, 4> Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        GetRealGLESDispatch().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    std::vector<std::string> CacheFiles()
    {
        std::set<std::string> entries;
        ListDirectory(GetProgramBinaryCacheFolder(), entries);
        return {entries.begin(), entries.end()};
    }

    GfxDeviceGLES20* device = nullptr;

private:
    TemporaryDirectory m_DataFolder;
    GraphicsCaps m_SavedCaps;
};

const char* const kColorProgram = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() {
  gl_Position = _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() {
  gl_FragColor = _Color;
}
#endif
)";

void ExpectNear(const std::array<int, 4>& pixel, const std::array<int, 4>& expected, int tolerance, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pixel[i], expected[i], tolerance) << what << " channel " << i;
}

TEST_F(GlslProgramTest, SectionsWithInnerConditionalsAndSharedTextCompileAndDraw)
{
    const char* text = R"(#define SHARED_COLOR vec4(0.2, 0.4, 0.6, 1.0)
#ifdef VERTEX
attribute vec4 _glesVertex;
#if 1
varying lowp vec4 v;
#endif
void main() { v = SHARED_COLOR; gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
#ifdef GL_ES
varying lowp vec4 v;
#endif
void main() { gl_FragColor = v * SHARED_COLOR / SHARED_COLOR; }
#endif
)";
    MadeGlslProgram made = Make(text);
    ASSERT_NE(made.program, nullptr);
    EXPECT_EQ(made.program->GetKind(), GpuProgramKind::GLES);
    ASSERT_TRUE(made.program->IsSupported());
    EXPECT_EQ(made.Glsl().GetVertexText().find("#ifdef"), std::string::npos);
    EXPECT_EQ(made.Glsl().GetFragmentText().find("gl_Position"), std::string::npos);
    made.Table().FinalizeIfChanged();
    EXPECT_EQ(ApplyGlslProgram(*made.program, made.Table(), nullptr), 0);
    DrawQuad();
    ExpectNear(Pixel(10, 10), {51, 102, 153, 255}, 1, "shared colour");
}

TEST_F(GlslProgramTest, ExtensionLinesStayBeforeTheInsertedPrecision)
{
    const char* text = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\n#extension GL_OES_standard_derivatives : enable\n"
                       "void main() { gl_FragColor = vec4(dFdx(1.0)); }\n#endif\n";
    const auto getSource = GLFunction<void (*)(GLuint, GLsizei, GLsizei*, GLchar*)>("glGetShaderSource");
    for (bool highp : {false, true})
    {
        GetGraphicsCaps().gles.useHighpDefaultFSPrec = highp;
        MadeGlslProgram made = Make(text);
        ASSERT_TRUE(made.program->IsSupported()) << "an #extension after the precision line would not compile";
        char source[1024] = {};
        getSource(made.Glsl().GetVariant(0).fragmentShader, sizeof(source), nullptr, source);
        EXPECT_EQ(std::string(source).rfind(std::string("\n#extension GL_OES_standard_derivatives : enable\n") +
                                                (highp ? "precision highp float;\n" : "precision mediump float;\n") +
                                                "void main()",
                                            0),
                  0u)
            << source;
    }
}

TEST_F(GlslProgramTest, AttributesSitAtTheirLocationsAndBindTheirChannels)
{
    const std::string head = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
                             "attribute vec3 _glesNormal;\nattribute vec4 _glesMultiTexCoord0;\n"
                             "attribute vec4 _glesMultiTexCoord1;\nattribute vec4 _glesTANGENT;\nvarying lowp vec4 v;\n";
    const std::string tail = "#endif\n#ifdef FRAGMENT\nvarying lowp vec4 v;\nvoid main() { gl_FragColor = v; }\n#endif\n";
    const std::string usesAll = "void main() { v = _glesColor + vec4(_glesNormal, 1.0) + _glesMultiTexCoord0 + "
                                "_glesMultiTexCoord1 + _glesTANGENT; gl_Position = _glesVertex; }\n";
    MadeGlslProgram made = Make(head + usesAll + tail);
    ASSERT_TRUE(made.program->IsSupported());
    const GLuint program = made.Glsl().GetVariant(0).program;
    const std::pair<const char*, int> locations[] = {{"_glesVertex", 0},         {"_glesColor", 1},
                                                     {"_glesNormal", 2},         {"_glesMultiTexCoord0", 3},
                                                     {"_glesMultiTexCoord1", 4}, {"_glesTANGENT", 5}};
    for (const auto& [name, location] : locations)
        EXPECT_EQ(GetRealGLESDispatch().GetAttribLocation(program, name), location) << name;
    const ShaderChannelMap& channels = made.Channels();
    const std::pair<int, ShaderChannel> inputs[] = {{1, ShaderChannel::Vertex},    {2, ShaderChannel::Color},
                                                    {3, ShaderChannel::Normal},    {5, ShaderChannel::TexCoord0},
                                                    {6, ShaderChannel::TexCoord1}, {7, ShaderChannel::Tangent}};
    for (const auto& [input, channel] : inputs)
        EXPECT_EQ(channels.sourceForTarget[input], static_cast<int>(channel)) << "input " << input;
    EXPECT_TRUE(channels.standardLayout);

    // Named once (declared, never used): no tangent.
    MadeGlslProgram once = Make(head + "void main() { v = _glesColor; gl_Position = _glesVertex; }\n" + tail);
    ASSERT_TRUE(once.program->IsSupported());
    EXPECT_EQ(once.Channels().sourceForTarget[7], ShaderChannelMap::kNoSource);
    EXPECT_EQ(once.Channels().sourceMask & (1u << static_cast<int>(ShaderChannel::Tangent)), 0u);
}

TEST_F(GlslProgramTest, UniformsAreDiscoveredUnderTheirRegisteredNames)
{
    const char* text = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
struct LightSource { vec4 diffuse; vec4 position; vec4 spotDirection; vec4 atten; };
uniform LightSource _glesLightSource[4];
uniform vec4 u[3];
uniform vec4 v[1];
uniform mat2 m2;
uniform mat3 m3;
uniform mat4 m4;
uniform vec4 big[120];
varying lowp vec4 c;
void main() {
  c = _glesLightSource[2].atten + u[0] + u[1] + u[2] + v[0] + vec4(m2[0], m3[0].x, gl_DepthRange.near) + big[int(_glesVertex.w)];
  gl_Position = m4 * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D tA;
uniform lowp samplerCube tB;
uniform mediump int i1;
uniform bvec2 b2;
varying lowp vec4 c;
void main() { gl_FragColor = c + texture2D(tA, c.xy) + textureCube(tB, c.xyz) + vec4(float(i1), b2.x ? 1.0 : 0.0, 0.0, 0.0); }
#endif
)";
    ConsoleCapture capture;
    MadeGlslProgram made = Make(text);
    ASSERT_TRUE(made.program->IsSupported()) << capture.Text();
    EXPECT_TRUE(capture.Contains("GLSL: array sizes larger than 99 not supported"));
    const GLuint program = made.Glsl().GetVariant(0).program;
    GpuProgramParamTable& table = made.Table();
    table.FinalizeIfChanged();
    const GLESDispatch& gl = GetRealGLESDispatch();
    struct Case
    {
        const char* registered;
        const char* glName; // null: must not be registered
        int columns;
        int rows;
        int dataType;
    };
    const Case cases[] = {
        {"u0", "u[0]", 4, 1, kShaderParamFloat},
        {"u1", "u[1]", 4, 1, kShaderParamFloat},
        {"u2", "u[2]", 4, 1, kShaderParamFloat},
        {"u", nullptr, 0, 0, 0},
        {"v0", "v[0]", 4, 1, kShaderParamFloat},
        {"v", nullptr, 0, 0, 0},
        {"kesto_LightAtten2", "_glesLightSource[2].atten", 4, 1, kShaderParamFloat},
        {"m2", nullptr, 0, 0, 0},
        {"m3", "m3", 3, 3, kShaderParamFloat},
        {"m4", "m4", 4, 4, kShaderParamFloat},
        {"i1", "i1", 1, 1, kShaderParamInt},
        {"b2", "b2", 2, 1, kShaderParamBool},
        {"big0", "big[0]", 4, 1, kShaderParamFloat},
        {"big98", "big[98]", 4, 1, kShaderParamFloat},
        {"big99", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const GpuProgramValueParam* param = table.FindValueParam(FastPropertyName::FromString(c.registered), nullptr);
        if (c.glName == nullptr)
        {
            EXPECT_EQ(param, nullptr) << c.registered;
            continue;
        }
        ASSERT_NE(param, nullptr) << c.registered;
        EXPECT_EQ(param->location, gl.GetUniformLocation(program, c.glName)) << c.registered;
        EXPECT_EQ(param->columns, c.columns) << c.registered;
        EXPECT_EQ(param->rows, c.rows) << c.registered;
        EXPECT_EQ(param->dataType, c.dataType) << c.registered;
    }
    for (const GpuProgramValueParam& param : table.GetValueParams())
    {
        const char* name = FastPropertyName::GetName(param.nameID);
        EXPECT_TRUE(name == nullptr || std::strncmp(name, "gl_", 3) != 0) << name;
    }
    // Samplers get units in table order, and the program samples from those units.
    const auto& textures = table.GetTextureParams();
    ASSERT_EQ(textures.size(), 2u);
    const auto getUniformiv = GLFunction<void (*)(GLuint, GLint, GLint*)>("glGetUniformiv");
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        EXPECT_EQ(textures[unit].unit, static_cast<int>(unit));
        GLint bound = -1;
        getUniformiv(program, gl.GetUniformLocation(program, FastPropertyName::GetName(textures[unit].nameID)), &bound);
        EXPECT_EQ(bound, static_cast<GLint>(unit));
    }
    EXPECT_EQ(textures[0].nameID, FastPropertyName::FromString("tA"));
    EXPECT_EQ(textures[0].dimension, static_cast<int>(TextureDimension::Tex2D));
    EXPECT_EQ(textures[1].dimension, static_cast<int>(TextureDimension::Cube));
}

TEST_F(GlslProgramTest, UniformBlockMembersRegisterWithTheirOffsets)
{
    if (GetGraphicsCaps().versionString.find("OpenGL ES 3") == std::string::npos)
        GTEST_SKIP() << "the context is " << GetGraphicsCaps().versionString;
    LoadGLES3EntryPoints();
    GetGraphicsCaps().gles.hasUniformBuffers = true;
    const char* text = R"(#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
layout(std140) uniform First { vec4 a; vec4 b; };
layout(std140) uniform Second { mat4 c; };
void main() { gl_Position = c * _glesVertex + a + b; }
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragData;
void main() { _glesFragData = vec4(1.0); }
#endif
)";
    GpuProgramParameters parameters;
    GlslGpuProgramGLES program(text, parameters);
    LoadGLESEntryPointsExtended();
    ASSERT_TRUE(program.IsSupported());
    GpuProgramParamTable& table = *parameters.paramTable;
    table.FinalizeIfChanged();
    const auto& buffers = table.GetConstantBuffers();
    ASSERT_EQ(buffers.size(), 2u);
    // The driver numbers the blocks; block i is bound to point i.
    const auto blockiv = GLFunction<void (*)(GLuint, GLuint, GLenum, GLint*)>("glGetActiveUniformBlockiv");
    for (GLuint block = 0; block < 2; ++block)
    {
        EXPECT_EQ(buffers[block].bindPoint, static_cast<int>(block));
        GLint binding = -1;
        blockiv(program.GetVariant(0).program, block, 0x8A3F /* GL_UNIFORM_BLOCK_BINDING */, &binding);
        EXPECT_EQ(binding, static_cast<GLint>(block));
    }
    const int first = buffers[0].nameID == FastPropertyName::FromString("First") ? 0 : 1;
    EXPECT_EQ(buffers[first].nameID, FastPropertyName::FromString("First"));
    EXPECT_EQ(buffers[1 - first].nameID, FastPropertyName::FromString("Second"));
    EXPECT_EQ(buffers[first].size, 32);
    EXPECT_EQ(buffers[1 - first].size, 64);
    int buffer = -1;
    const GpuProgramValueParam* b = table.FindValueParam(FastPropertyName::FromString("b"), &buffer);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->location, 16);
    EXPECT_EQ(buffer, first);
    const GpuProgramValueParam* c = table.FindValueParam(FastPropertyName::FromString("c"), &buffer);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->location, 0);
    EXPECT_EQ(c->rows, 4);
    EXPECT_EQ(buffer, 1 - first);
    EXPECT_TRUE(table.GetValueParams().empty());
}

TEST_F(GlslProgramTest, PackedValuesDrawAndUnchangedValuesAreNotSentAgain)
{
    MadeGlslProgram made = Make(kColorProgram);
    ASSERT_TRUE(made.program->IsSupported());
    ShaderPropertySheet properties;
    const float color[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    properties.SetVector(FastPropertyName::FromString("_Color"), color);
    std::vector<uint8_t> values(made.Table().GetValueSize() + 16);
    made.Table().WriteValues(&properties, values.data());

    CountingGLESDispatch counting(&GetRealGLESDispatch());
    EXPECT_EQ(ApplyGlslProgram(*made.program, made.Table(), values.data()), 0);
    EXPECT_EQ(counting.CountOf("glUniform4fv("), 1);
    DrawQuad();
    ExpectNear(Pixel(30, 20), {51, 102, 153, 204}, 1, "uniform colour");
    counting.Reset();
    ApplyGlslProgram(*made.program, made.Table(), values.data());
    EXPECT_EQ(counting.CountOf("glUniform"), 0) << "the same value again";
    EXPECT_EQ(counting.CountOf("glUseProgram("), 0) << "the same program again";
}

TEST_F(GlslProgramTest, IntegersTruncateAndThreeByThreeIsTheUpperLeft)
{
    const char* text = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat3 m3;
uniform int count;
uniform ivec2 pair;
varying lowp vec4 c;
void main() { c = vec4(m3[0] + m3[1] + m3[2], float(count + pair.x + pair.y)); gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
varying lowp vec4 c;
void main() { gl_FragColor = c; }
#endif
)";
    MadeGlslProgram made = Make(text);
    ASSERT_TRUE(made.program->IsSupported());
    ShaderPropertySheet properties;
    properties.SetFloat(FastPropertyName::FromString("count"), -1.7f);
    const float pair[4] = {2.9f, -0.5f, 0, 0};
    properties.SetVector(FastPropertyName::FromString("pair"), pair);
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    properties.SetFloatArray(FastPropertyName::FromString("m3"), matrix, 16);
    std::vector<uint8_t> values(made.Table().GetValueSize() + 16);
    made.Table().WriteValues(&properties, values.data());
    ApplyGlslProgram(*made.program, made.Table(), values.data());

    const GLuint program = made.Glsl().GetVariant(0).program;
    const GLESDispatch& gl = GetRealGLESDispatch();
    const auto getUniformiv = GLFunction<void (*)(GLuint, GLint, GLint*)>("glGetUniformiv");
    const auto getUniformfv = GLFunction<void (*)(GLuint, GLint, GLfloat*)>("glGetUniformfv");
    GLint count = 0, ints[2] = {0, 0};
    getUniformiv(program, gl.GetUniformLocation(program, "count"), &count);
    getUniformiv(program, gl.GetUniformLocation(program, "pair"), ints);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], 0);
    float sent[9] = {};
    getUniformfv(program, gl.GetUniformLocation(program, "m3"), sent);
    const float upperLeft[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sent[i], upperLeft[i]) << i;
}

TEST_F(GlslProgramTest, ProgramBinariesAreCachedPerProgramAndLoadedBySecondDevice)
{
    if (!GetGraphicsCaps().gles.hasBinaryShaders)
        GTEST_SKIP() << "the driver caches no program binaries";
    const std::string other = std::string(kColorProgram) + "// another program\n";
    {
        MadeGlslProgram first = Make(kColorProgram);
        MadeGlslProgram second = Make(other);
        ASSERT_TRUE(first.program->IsSupported());
        ASSERT_TRUE(second.program->IsSupported());
    }
    std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(GetProgramBinaryCacheFolder().find("/Caches/KestoShaderCache/"), std::string::npos);
    // Each file: the driver's binary format word, then the binary.
    GLint formatCount = 0;
    GetRealGLESDispatch().GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formatCount);
    std::vector<GLint> formats(static_cast<size_t>(std::max(formatCount, 1)));
    GetRealGLESDispatch().GetIntegerv(GL_PROGRAM_BINARY_FORMATS_OES, formats.data());
    for (const std::string& file : files)
    {
        std::ifstream stream(file, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        ASSERT_GT(content.size(), 4u) << file;
        GLint format = 0;
        std::memcpy(&format, content.data(), 4);
        EXPECT_NE(std::find(formats.begin(), formats.end(), format), formats.end()) << file;
    }

    RemakeDevice();
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        ConsoleCapture capture;
        MadeGlslProgram again = Make(kColorProgram);
        ASSERT_TRUE(again.program->IsSupported());
        EXPECT_EQ(counting.CountOf("glCompileShader("), 0) << "linked from its binary";
        EXPECT_EQ(again.Channels().sourceForTarget[1], static_cast<int>(ShaderChannel::Vertex));
        const float color[4] = {1, 0, 0, 1};
        again.Table().FinalizeIfChanged();
        ApplyGlslProgram(*again.program, again.Table(), reinterpret_cast<const uint8_t*>(color));
        DrawQuad();
        ExpectNear(Pixel(5, 5), {255, 0, 0, 255}, 0, "drawn with the loaded binary");
    }

    // A short file, a stale binary and garbage compile normally, without a word.
    const std::string tooShort = "abc";
    std::string stale(64, '\0');
    const uint32_t format = 0x12345678;
    std::memcpy(stale.data(), &format, 4);
    for (const std::string& content : {tooShort, stale})
    {
        for (const std::string& file : CacheFiles())
            std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        ConsoleCapture capture;
        MadeGlslProgram again = Make(kColorProgram);
        EXPECT_TRUE(again.program->IsSupported());
        EXPECT_EQ(counting.CountOf("glCompileShader("), 2);
        EXPECT_EQ(capture.Text(), "");
        EXPECT_EQ(GetRealGLESDispatch().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_EQ(CacheFiles().size(), 2u) << "rewritten in place, no partial files left";
}

TEST_F(GlslProgramTest, FogVariantsAreMadeOncePerModeAndBlendTowardsTheFogColour)
{
    const char* text = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() {
  gl_Position = _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() {
  gl_FragColor = _Color;
  gl_FragColor.a = 1.0;
}
#endif
)";
    for (int maxVaryings : {8, 1})
    {
        // With room for two more varyings the premultiplied form, else the single form.
        GetGraphicsCaps().gles.maxVaryings = maxVaryings;
        MadeGlslProgram made = Make(text);
        ASSERT_TRUE(made.program->IsSupported());
        GpuProgramParamTable fogTable;
        ShaderChannelMap fogChannels;
        GfxThreadableDevice& threadable = *device;
        {
            CountingGLESDispatch counting(&GetRealGLESDispatch());
            EXPECT_EQ(threadable.CreateFogVariant(made.program.get(), FogMode::Linear, fogTable, fogChannels), 1);
            EXPECT_EQ(counting.CountOf("glCompileShader("), 2);
            counting.Reset();
            EXPECT_EQ(threadable.CreateFogVariant(made.program.get(), FogMode::Linear, fogTable, fogChannels), 1);
            EXPECT_EQ(counting.CountOf("glCompileShader("), 0);
        }
        const GlslGpuProgramGLES::Variant& variant = made.Glsl().GetVariant(1);
        char vertexSource[2048] = {};
        GLFunction<void (*)(GLuint, GLsizei, GLsizei*, GLchar*)>("glGetShaderSource")(
            variant.vertexShader, sizeof(vertexSource), nullptr, vertexSource);
        EXPECT_EQ(std::string(vertexSource).find("_kesto_FogColorPreMul") != std::string::npos, maxVaryings == 8)
            << vertexSource;
        EXPECT_NE(variant.fogParamsLocation, -1);
        EXPECT_NE(variant.fogColorLocation, -1);
        EXPECT_NE(fogTable.FindValueParam(FastPropertyName::FromString("_Color"), nullptr), nullptr);
        EXPECT_EQ(fogTable.FindValueParam(FastPropertyName::FromString("_kesto_FogColor"), nullptr), nullptr);

        GfxFogParams fog;
        fog.mode = FogMode::Linear;
        fog.color[2] = fog.color[3] = 1.0f;
        fog.start = 0.0f;
        fog.end = 1.0f;
        device->EnableFog(fog);
        const float red[4] = {1, 0, 0, 1};
        EXPECT_EQ(ApplyGlslProgram(*made.program, fogTable, reinterpret_cast<const uint8_t*>(red)), 1);
        // Clip-space depth from -1 at the left edge to 1 at the right: no fog, then all fog.
        DrawQuad(-1.0f, 1.0f);
        ExpectNear(Pixel(0, 10), {255, 0, 0, 255}, 3, "near");
        ExpectNear(Pixel(kGlslSurfaceWidth / 2, 10), {128, 0, 128, 255}, 6, "half way");
        ExpectNear(Pixel(kGlslSurfaceWidth - 1, 10), {0, 0, 255, 255}, 3, "far");
        device->DisableFog();
    }
}

TEST_F(GlslProgramTest, FogParametersReachTheVariant)
{
    const std::pair<GfxFogParams, std::array<float, 4>> cases[] = {
        {{FogMode::Exp, {}, 0, 0, 0.5f}, {0.6005612f, 0.7213475f, 0, 0}},
        {{FogMode::Linear, {}, 3, 3, 1.0f}, {1.2011224f, 1.442695f, 0, 0}},
        {{FogMode::Linear, {}, 5, 25, 0.0f}, {0, 0, -0.05f, 1.25f}},
    };
    for (const auto& [fog, expected] : cases)
    {
        float params[4];
        ComputeGlslFogParams(fog, params);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(params[i], expected[i], 1e-6f) << i;
    }

    MadeGlslProgram made = Make(kColorProgram);
    GpuProgramParamTable fogTable;
    ASSERT_EQ(CreateFogVariant(*made.program, 2, fogTable, made.Channels()), 2);
    GfxFogParams fog;
    fog.mode = FogMode::Exp;
    fog.density = 2.0f;
    device->EnableFog(fog);
    const float color[4] = {1, 1, 1, 1};
    EXPECT_EQ(ApplyGlslProgram(*made.program, fogTable, reinterpret_cast<const uint8_t*>(color)), 2);
    const GlslGpuProgramGLES::Variant& variant = made.Glsl().GetVariant(2);
    float sent[4] = {};
    GLFunction<void (*)(GLuint, GLint, GLfloat*)>("glGetUniformfv")(variant.program, variant.fogParamsLocation, sent);
    const float expected[4] = {2.4022448f, 2.885390f, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sent[i], expected[i], 1e-6f) << i;
    device->DisableFog();
}

TEST_F(GlslProgramTest, AFailedFogVariantIsNeverRetriedAndDrawsWithoutFog)
{
    // Writes no colour output: the patch finds nothing to blend into.
    const char* text = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { }\n#endif\n";
    MadeGlslProgram made = Make(text);
    ASSERT_TRUE(made.program->IsSupported());
    GpuProgramParamTable fogTable;
    {
        ConsoleCapture capture;
        EXPECT_EQ(CreateFogVariant(*made.program, 3, fogTable, made.Channels()), 0);
        EXPECT_TRUE(capture.Contains("failed to patch fog code into shader"));
    }
    {
        ConsoleCapture capture;
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        EXPECT_EQ(CreateFogVariant(*made.program, 3, fogTable, made.Channels()), 0);
        EXPECT_EQ(capture.Text(), "");
        EXPECT_EQ(counting.CallCount(), 0);
    }
    GfxFogParams fog;
    fog.mode = FogMode::Exp2;
    device->EnableFog(fog);
    made.Table().FinalizeIfChanged();
    device->GetState().currentProgram = -1;
    ConsoleCapture capture;
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    EXPECT_EQ(ApplyGlslProgram(*made.program, made.Table(), nullptr), 0);
    EXPECT_EQ(ApplyGlslProgram(*made.program, made.Table(), nullptr), 0);
    EXPECT_EQ(counting.CountOf("glUseProgram(0)"), 0);
    EXPECT_EQ(counting.CountOf("glUseProgram(" + std::to_string(made.Glsl().GetVariant(0).program) + ")"), 1);
    EXPECT_EQ(capture.Prints().size(), 1u) << "said once: " << capture.Text();
    device->DisableFog();
}

TEST_F(GlslProgramTest, BadProgramsAreReportedAndStayUnsupported)
{
    const std::string vertex = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n";
    {
        ConsoleCapture capture;
        MadeGlslProgram made = Make(vertex + "#ifdef FRAGMENT\nvoid main() { gl_FragColor = undeclared; }\n#endif\n");
        ASSERT_NE(made.program, nullptr);
        EXPECT_FALSE(made.program->IsSupported());
        const std::string text = capture.Text();
        const size_t name = text.find("-------- Test/Glsl\n");
        const size_t stage = text.find("-------- failed compiling fragment shader:\n");
        const size_t source = text.find("void main() { gl_FragColor = undeclared; }\n");
        const size_t error = text.find("-------- GLSL error: ");
        const size_t warning = text.find("Warning: Creation of shader 'Test/Glsl' failed.");
        EXPECT_TRUE(name < stage && stage < source && source < error && error < warning) << text;
    }
    {
        ConsoleCapture capture;
        MadeGlslProgram made = Make("#ifdef VERTEX\nattribute vec4 _glesVertex;\nvarying lowp vec4 a;\n"
                                    "void main() { a = vec4(1.0); gl_Position = _glesVertex; }\n#endif\n"
                                    "#ifdef FRAGMENT\nvarying lowp vec3 a;\nvoid main() { gl_FragColor = a.xyzz; }\n#endif\n");
        EXPECT_FALSE(made.program->IsSupported());
        EXPECT_TRUE(capture.Contains("-------- GLSL error: ")) << capture.Text();
        EXPECT_FALSE(capture.Contains("failed compiling"));
        EXPECT_TRUE(capture.Contains("Warning: Creation of shader 'Test/Glsl' failed."));
    }
    {
        GetGraphicsCaps().gles.maxVertexTextureUnits = 0;
        ConsoleCapture capture;
        MadeGlslProgram made = Make("#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform sampler2D t;\n"
                                    "void main() { gl_Position = texture2D(t, _glesVertex.xy); }\n#endif\n"
                                    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
        EXPECT_FALSE(made.program->IsSupported());
        EXPECT_TRUE(capture.Contains("GLES20: Test/Glsl:\n")) << capture.Text();
        EXPECT_TRUE(capture.Contains("GLES20: vprog textures are used, but not supported.\n"));
        GetGraphicsCaps().gles.maxVertexTextureUnits = 16;
    }
    {
        GetGraphicsCaps().maxTexImageUnits = 1;
        ConsoleCapture capture;
        MadeGlslProgram made = Make(vertex + "#ifdef FRAGMENT\nuniform sampler2D a;\nuniform sampler2D b;\n"
                                             "void main() { gl_FragColor = texture2D(a, vec2(0.0)) + texture2D(b, vec2(0.0)); }\n#endif\n");
        EXPECT_FALSE(made.program->IsSupported());
        EXPECT_TRUE(capture.Contains(
            "Warning: Shader 'Test/Glsl' exceeds the number of texture image units, marking as unsupported."));
        GetGraphicsCaps().maxTexImageUnits = 8;
    }
    {
        // Beyond the driver's attributes: reported, and the program is still made.
        GetGraphicsCaps().gles.maxAttributes = 2;
        ConsoleCapture capture;
        MadeGlslProgram made = Make("#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec3 _glesNormal;\n"
                                    "void main() { gl_Position = _glesVertex + vec4(_glesNormal, 0.0); }\n#endif\n"
                                    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
        EXPECT_TRUE(made.program->IsSupported());
        EXPECT_TRUE(capture.Contains("Shader uses too many vertex attributes for this platform"));
    }
    {
        // A section without its #endif is empty: the vertex text then holds no shader.
        ConsoleCapture capture;
        MadeGlslProgram made = Make("#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n");
        EXPECT_FALSE(made.program->IsSupported());
    }
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        MadeGlslProgram empty = Make("");
        EXPECT_TRUE(empty.program->IsSupported());
        EXPECT_EQ(counting.CallCount(), 0);
        EXPECT_EQ(ApplyGlslProgram(*empty.program, empty.parameters->MakeParamTable(), nullptr), 0);
    }
}

TEST_F(GlslProgramTest, DestructionDeletesEveryVariantsObjects)
{
    MadeGlslProgram made = Make(kColorProgram);
    GpuProgramParamTable fogTable;
    ASSERT_EQ(CreateFogVariant(*made.program, 1, fogTable, made.Channels()), 1);
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    made.program.reset();
    EXPECT_EQ(counting.CountOf("glDeleteProgram("), 2);
    EXPECT_EQ(counting.CountOf("glDeleteShader("), 4);
}
} // namespace
