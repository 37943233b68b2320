#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderFromText.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace TincturaDrawTest
{
namespace
{
constexpr int kWidth = 32;
constexpr int kHeight = 16;

int32_t PropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

// The game's own text, as its world ambience makes its material from it.
constexpr const char* kVertexColorOnly =
    "Shader \"Vertex Color Only\"{Subshader{BindChannels{Bind \"vertex\", vertex Bind \"color\", color}Pass{}}}";

// A program pass whose variants each draw a colour of their own.
std::string VariantProgram(const char* color)
{
    return std::string("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(") +
           color + "); }\n#endif\n";
}

class TincturaDrawTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const int api = GetParam();
        if (api == 3)
        {
            ReleaseHostSurfaceGLES();
            SetHostUserDataFolder(dataFolder.Path());
        }
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(kWidth, kHeight);
        if (HostGLDisplayMissing())
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        savedCaps = GetGraphicsCaps();
        ConsoleCapture quiet;
        if (api == 3)
        {
            if (SelectRenderingAPIGLES() != 3)
                GTEST_SKIP() << "no OpenGL ES 3 context";
            RegisterGfxDeviceGLES30();
            device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES30());
        }
        else
        {
            SetSelectedRenderingAPI(2);
            RegisterGfxDeviceGLES20();
            device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        }
        if (device == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << api << " device";
        SetCurrentGfxDevice(device);
        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);
        InitializeShaderPropertyMachinery();
        CreateBuiltinErrorShader();
    }

    void TearDown() override
    {
        if (device != nullptr)
        {
            ReleaseAllShaderDeviceObjects();
            objects.DeleteAll();
            SetCurrentGfxDevice(nullptr);
            DestroyGfxDeviceGLES20(device);
        }
        if (GetParam() == 3)
        {
            // The next tests get the 2.0 context they expect.
            GetGraphicsCaps() = savedCaps;
            ResetGLExtensionStringCache();
            ReleaseHostSurfaceGLES();
            SetSelectedRenderingAPI(2);
            SetHostUserDataFolder("");
        }
    }

    // A quad across x0..x1 through the dynamic buffer, with a colour per corner when the pass
    // reads colours.
    void DrawQuad(const ShaderChannelMap& channels, float x0, float x1, const uint8_t (*colors)[4] = nullptr)
    {
        const bool color = (channels.sourceMask & (1u << static_cast<int>(ShaderChannel::Color))) != 0;
        const uint32_t mask = 1u | (color ? 1u << static_cast<int>(ShaderChannel::Color) : 0u);
        void* vertices = nullptr;
        void* indices = nullptr;
        DynamicVBO& dynamic = device->GetDynamicVBO();
        ASSERT_TRUE(dynamic.AcquireBlock(mask, 4, 0, 2, &vertices, &indices));
        // Wound so that the default back-face culling keeps it, as the device's flipped
        // offscreen target sees it.
        const float corners[4][2] = {{x0, -1}, {x0, 1}, {x1, 1}, {x1, -1}};
        auto* out = static_cast<uint8_t*>(vertices);
        for (int i = 0; i < 4; ++i)
        {
            const float position[3] = {corners[i][0], corners[i][1], 0.0f};
            std::memcpy(out, position, sizeof(position));
            out += sizeof(position);
            if (color)
            {
                static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
                std::memcpy(out, colors != nullptr ? colors[i] : kWhite, 4);
                out += 4;
            }
        }
        dynamic.ReleaseBlock(4, 0);
        dynamic.DrawBlock(channels);
    }

    void BeginFrame()
    {
        device->BeginFrame();
        const float background[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, background, 1.0f, 0);
    }

    std::vector<uint8_t> EndFrame()
    {
        device->EndFrame();
        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        device->PresentFrame();
        return frame;
    }

    static RGBAPixel Pixel(const std::vector<uint8_t>& frame, int x, int y) { return FramePixel(frame, kWidth, x, y); }

    static void ExpectNear(const RGBAPixel& actual, const RGBAPixel& expected, const char* what)
    {
        ExpectPixelNear(actual, expected, 3, what);
    }

    TemporaryDirectory dataFolder;
    GraphicsCaps savedCaps;
    GfxDeviceGLES20* device = nullptr;
    MadeObjects objects;
};

TEST_P(TincturaDrawTest, TheGamesVertexColourTextDrawsVertexColoursThroughTheFixedFunctionGenerator)
{
    Material* material = CreateMaterialWithShaderText(kVertexColorOnly);
    ASSERT_NE(material, nullptr);
    objects.Adopt(material->GetShader());
    objects.Adopt(material);
    EXPECT_EQ(material->GetName(), "Vertex Color Only") << "named after its shader";
    EXPECT_TRUE(material->GetShader()->IsSupported());

    BeginFrame();
    const ShaderChannelMap* channels = material->ApplyPass(0);
    ASSERT_NE(channels, nullptr);
    EXPECT_NE(channels->sourceMask & (1u << static_cast<int>(ShaderChannel::Color)), 0u);
    // Red on the left edge, blue on the right: the colours blend across the quad.
    const uint8_t colors[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    DrawQuad(*channels, -1.0f, 1.0f, colors);
    const std::vector<uint8_t> frame = EndFrame();
    const std::array<int, 4> left = Pixel(frame, 0, 8), right = Pixel(frame, kWidth - 1, 8);
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[2], 16);
    EXPECT_GT(right[2], 240);
    EXPECT_LT(right[0], 16);
    if (GetParam() == 2)
        ExpectMatchesGoldenFrame(std::string(KESTO_SHADER_GOLDEN_DIR) + "/vertex_color_only.png", kWidth, kHeight,
                                 frame);
}

TEST_P(TincturaDrawTest, AMaterialsStencilComparisonOnUIDefaultReachesTheDevicesStencilRecord)
{
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(GetNamedShaderTexts()[0].text));
    ASSERT_EQ(shader->GetShaderName(), "UI/Default");
    Material* material = objects.Make<Material>();
    material->SetShader(shader);
    material->SetFloat(PropertyID("_StencilComp"), 6.0f);
    material->SetFloat(PropertyID("_Stencil"), 3.0f);

    BeginFrame();
    ASSERT_NE(material->ApplyPass(0), nullptr);
    const DeviceStateGLES& state = device->GetState();
    ASSERT_NE(state.currentStencilState, nullptr);
    EXPECT_EQ(state.currentStencilState->sourceState.stencilFuncFront, 6);
    EXPECT_EQ(state.currentStencilState->stencilFuncFront, static_cast<GLenum>(GL_NOTEQUAL));
    EXPECT_EQ(state.stencilReference, 3);
    EndFrame();
}

TEST_P(TincturaDrawTest, TheVariantWithMostEnabledKeywordsDrawsAndOneNamingKeywordsThatAreOffLosesTies)
{
    std::string text = "Shader \"Test/Variants\" { SubShader { Pass { Program \"vp\" {\n";
    const auto entry = [&](const char* keywords, const char* color) {
        std::string escaped;
        for (const char c : VariantProgram(color))
            escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        text += std::string("SubProgram \"gles\" ") + keywords + " \"" + escaped + "\"\n";
        text += std::string("SubProgram \"gles3\" ") + keywords + " \"!!GLES3" + escaped.substr(6) + "\"\n";
    };
    // Listed first, and never chosen: its keyword is never set, and a variant naming keywords
    // that are off loses to one that names none.
    entry("Keywords { \"TINT_NEVER_SET\" }", "0.5, 0.5, 0.5, 1.0");
    entry("", "1.0, 0.0, 0.0, 1.0");
    entry("Keywords { \"TINT_GREEN\" }", "0.0, 1.0, 0.0, 1.0");
    entry("Keywords { \"TINT_BLUE\" }", "0.0, 0.0, 1.0, 1.0");
    entry("Keywords { \"TINT_GREEN\" \"TINT_BLUE\" }", "1.0, 1.0, 1.0, 1.0");
    text += "} } } }";
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(text));
    Material* material = objects.Make<Material>();
    material->SetShader(shader);

    struct Case
    {
        bool globalGreen, materialBlue;
        std::array<int, 4> color;
    };
    const Case cases[] = {
        {false, false, {255, 0, 0, 255}},
        {true, false, {0, 255, 0, 255}},
        {false, true, {0, 0, 255, 255}},
        {true, true, {255, 255, 255, 255}},
    };
    const int green = FindOrAddShaderKeyword("TINT_GREEN");
    for (const Case& c : cases)
    {
        if (c.globalGreen)
            GetGlobalShaderKeywords().Enable(green);
        else
            GetGlobalShaderKeywords().Disable(green);
        if (c.materialBlue)
            material->EnableKeyword("TINT_BLUE");
        else
            material->DisableKeyword("TINT_BLUE");
        BeginFrame();
        const ShaderChannelMap* channels = material->ApplyPass(0);
        ASSERT_NE(channels, nullptr);
        DrawQuad(*channels, -1.0f, 1.0f);
        ExpectNear(Pixel(EndFrame(), 16, 8), c.color, "variant");
    }
    GetGlobalShaderKeywords().Disable(green);
    // The shader's programs go through the device, which then holds none of them current.
    EXPECT_TRUE(device->IsShaderActive(0));
    shader->ReleaseDeviceObjects();
    EXPECT_FALSE(device->IsShaderActive(0));
}

TEST_P(TincturaDrawTest, ReloadingShadersRebuildsAllButTheErrorShaderAndMaterialsKeepTheirValues)
{
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(
        "Shader \"Test/Tint\" { Properties { _Color (\"c\", Color) = (1,1,1,1) } "
        "SubShader { Pass { Color [_Color] } } }"));
    Material* material = objects.Make<Material>();
    material->SetShader(shader);
    material->SetColor(PropertyID("_Color"), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    Shader* error = GetBuiltinErrorShader();
    ASSERT_NE(error, nullptr);

    BeginFrame();
    ASSERT_NE(material->ApplyPass(0), nullptr);
    ASSERT_NE(error->GetSubShader(0).GetPass(0).IsUsable() || error->PrepareForDevice(*device), false);
    EndFrame();
    ASSERT_TRUE(shader->GetSubShader(0).GetPass(0).IsUsable());

    ReloadAllShaders();
    EXPECT_FALSE(shader->GetSubShader(0).GetPass(0).IsUsable()) << "made again on next use";
    EXPECT_TRUE(error->GetSubShader(0).GetPass(0).IsUsable()) << "the error shader is left alone";

    BeginFrame();
    const ShaderChannelMap* channels = material->ApplyPass(0);
    ASSERT_NE(channels, nullptr);
    DrawQuad(*channels, -1.0f, 1.0f);
    ExpectNear(Pixel(EndFrame(), 16, 8), {0, 255, 0, 255}, "the material's colour after the reload");
}

TEST_P(TincturaDrawTest, EveryBuiltinAndNamedShaderParsesBuildsAndCompilesItsPrograms)
{
    ASSERT_EQ(GetBuiltinShaderTexts().size(), 18u);
    std::vector<BuiltinShaderText> all = GetBuiltinShaderTexts();
    all.insert(all.end(), GetNamedShaderTexts().begin(), GetNamedShaderTexts().end());
    for (const BuiltinShaderText& builtin : all)
    {
        SCOPED_TRACE(builtin.fileName);
        Shader* shader = objects.Make<Shader>();
        shader->SetName(builtin.fileName);
        ConsoleCapture console;
        ASSERT_TRUE(shader->ParseText(builtin.text));
        ASSERT_TRUE(shader->PrepareForDevice(*device)) << console.Text();
        EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0) << "the program subshader runs: " << console.Text();
        EXPECT_TRUE(shader->GetErrors().empty());
        SubShader& subShader = shader->GetSubShader(0);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            EXPECT_TRUE(subShader.GetPass(pass).IsUsable());
            EXPECT_NE(subShader.GetPass(pass).GetProgram(), nullptr);
            // Every variant the device runs compiles when its own keywords choose it.
            for (const ShaderProgramEntry& entry : subShader.GetPass(pass).GetDefinition().programs)
            {
                if (!IsGpuProgramSupported(entry.text.c_str(), device->GetRenderer()))
                    continue;
                ShaderKeywordSet keywords;
                for (const std::string& keyword : entry.keywords)
                    keywords.Enable(FindOrAddShaderKeyword(keyword));
                EXPECT_NE(subShader.GetPass(pass).GetProgramVariant(entry.stage, keywords.GetMask()), nullptr)
                    << "pass " << pass << " " << ShaderKeywordsToString(keywords) << console.Text();
            }
        }
        EXPECT_TRUE(shader->GetErrors().empty()) << console.Text();
        // A refused variant would have been passed over for another: the log tells.
        EXPECT_EQ(console.Text().find("failed"), std::string::npos) << console.Text();
    }
}

TEST_P(TincturaDrawTest, TheClearShadersPassIWritesTheBuffersOfFlagsI)
{
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(*FindBuiltinShaderText("Internal-Clear.shader")));
    ASSERT_TRUE(shader->PrepareForDevice(*device));
    ASSERT_EQ(shader->GetPassCount(), 8);
    for (int flags = 0; flags < 8; ++flags)
    {
        ShaderPass& pass = shader->GetActiveSubShader()->GetPass(flags);
        EXPECT_EQ(pass.GetBlendState()->sourceState.renderTargetWriteMask, (flags & kGfxClearColor) != 0 ? 15u : 0u);
        EXPECT_EQ(pass.GetDepthState()->sourceState.depthWrite, (flags & kGfxClearDepth) != 0);
        EXPECT_EQ(pass.GetDepthState()->sourceState.depthFunc, 8);
        const bool stencil = (flags & kGfxClearStencil) != 0;
        ASSERT_EQ(pass.GetStencilState() != nullptr, stencil) << flags;
        if (stencil)
        {
            EXPECT_EQ(pass.GetStencilState()->sourceState.stencilFuncFront, 8);
            EXPECT_EQ(pass.GetStencilState()->sourceState.stencilPassOpFront, 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, TincturaDrawTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param) + "0"; });
} // namespace
} // namespace TincturaDrawTest
