#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Tests/Shaders/ShaderTestShaders.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace MaterialDrawTest
{
namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

TextureID g_Texture = 0;

TextureID ResolveTestTexture(Object&, TextureDimension& dimension)
{
    dimension = TextureDimension::Tex2D;
    return g_Texture;
}

int32_t PropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

std::string GoldenPath()
{
    return std::string(KESTO_SHADER_GOLDEN_DIR) + "/material_frame.png";
}

class MaterialDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        ConsoleCapture quiet;
        device = CreatePlainDeviceGLES20();
        ASSERT_NE(device, nullptr);
        // The start-up step that installs the shader system's seams in the device layer.
        InitializeShaderPropertyMachinery();
        CreateBuiltinErrorShader();

        // A 2 x 2 checker sampled without filtering.
        const uint8_t checker[16] = {255, 255, 255, 255, 255, 200, 80, 255, 255, 200, 80, 255, 255, 255, 255, 255};
        g_Texture = device->CreateTextureID();
        constexpr int kFormatRGBA32 = 4;
        device->UploadTexture2D(g_Texture, TextureDimension::Tex2D, checker, sizeof(checker), 2, 2, kFormatRGBA32, 1,
                                0, 0, 0);
        device->SetTextureParams(g_Texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
        SetMaterialTextureResolver(&ResolveTestTexture);
    }

    void TearDown() override
    {
        SetMaterialTextureResolver(nullptr);
        if (device == nullptr)
            return;
        ReleaseAllShaderDeviceObjects();
        objects.DeleteAll();
        device->DeleteTexture(g_Texture);
        SetCurrentGfxDevice(nullptr);
        DestroyGfxDeviceGLES20(device);
    }

    // A quad from x0 to x1 across the whole height, through the dynamic buffer: position and,
    // when the pass reads it, the first texture coordinate.
    void DrawQuad(const ShaderChannelMap& channels, float x0, float x1)
    {
        const bool uv = (channels.sourceMask & (1u << static_cast<int>(ShaderChannel::TexCoord0))) != 0;
        const uint32_t mask = 1u | (uv ? 1u << static_cast<int>(ShaderChannel::TexCoord0) : 0u);
        void* vertices = nullptr;
        void* indices = nullptr;
        DynamicVBO& dynamic = device->GetDynamicVBO();
        ASSERT_TRUE(dynamic.AcquireBlock(mask, 4, 0, 2, &vertices, &indices));
        const float corners[4][4] = {{x0, -1, 0, 0}, {x1, -1, 1, 0}, {x1, 1, 1, 1}, {x0, 1, 0, 1}};
        auto* out = static_cast<float*>(vertices);
        for (const auto& corner : corners)
        {
            *out++ = corner[0];
            *out++ = corner[1];
            *out++ = 0.0f;
            if (uv)
            {
                *out++ = corner[2];
                *out++ = corner[3];
            }
        }
        dynamic.ReleaseBlock(4, 0);
        dynamic.DrawBlock(channels);
    }

    std::vector<uint8_t> ReadFrame()
    {
        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        return frame;
    }

    static RGBAPixel Pixel(const std::vector<uint8_t>& frame, int x, int y) { return FramePixel(frame, kWidth, x, y); }

    static void ExpectNear(const RGBAPixel& actual, const RGBAPixel& expected, const char* what)
    {
        ExpectPixelNear(actual, expected, 2, what);
    }

    void BeginFrame()
    {
        device->BeginFrame();
        const float background[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
    }

    GfxDeviceGLES20* device = nullptr;
    MadeObjects objects;
};

TEST_F(MaterialDrawTest, AProgramPassAndAFixedFunctionPassDrawTheMaterialsColorAndTexture)
{
    Shader* shader = objects.Make<Shader>();
    shader->SetDefinition(ShaderTestShaders::TintedTexture());
    Material* material = objects.Make<Material>();
    material->SetShader(shader);
    material->SetColor(PropertyID("_Color"), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    material->SetTexture(PropertyID("_MainTex"), objects.Make<Texture2D>());

    BeginFrame();
    const ShaderChannelMap* programChannels = material->ApplyPassWithShader(0, *shader, 0);
    ASSERT_NE(programChannels, nullptr);
    DrawQuad(*programChannels, -1.0f, 0.0f);
    const ShaderChannelMap* fixedChannels = material->ApplyPassWithShader(1, *shader, 0);
    ASSERT_NE(fixedChannels, nullptr);
    DrawQuad(*fixedChannels, 0.0f, 1.0f);
    device->EndFrame();
    const std::vector<uint8_t> frame = ReadFrame();
    device->PresentFrame();

    // White texels times "_Color", and the orange texels times it; both halves alike.
    for (const int x : {8, 40})
    {
        ExpectNear(Pixel(frame, x, 8), {255, 128, 64, 255}, "white texel");
        ExpectNear(Pixel(frame, x + 16, 8), {255, 100, 20, 255}, "orange texel");
    }

    ExpectMatchesGoldenFrame(GoldenPath(), kWidth, kHeight, frame);
}

TEST_F(MaterialDrawTest, AFailedProgramSwapsToTheErrorShaderAtTheEndOfTheFrame)
{
    Shader* shader = objects.Make<Shader>();
    shader->SetDefinition(ShaderTestShaders::BrokenProgram());
    Material* material = objects.Make<Material>();
    material->SetShader(shader);

    BeginFrame();
    {
        ConsoleCapture console;
        EXPECT_EQ(material->ApplyPass(0), nullptr) << "nothing draws with the failed program";
    }
    EXPECT_TRUE(shader->IsSupported()) << "the swap waits for the end of the frame";
    device->EndFrame();
    device->PresentFrame();
    ReplaceFailedShadersWithErrorShader();
    EXPECT_FALSE(shader->IsSupported());

    BeginFrame();
    const ShaderChannelMap* channels = material->ApplyPass(0);
    ASSERT_NE(channels, nullptr) << "the error shader draws";
    DrawQuad(*channels, -1.0f, 1.0f);
    device->EndFrame();
    const std::vector<uint8_t> frame = ReadFrame();
    device->PresentFrame();
    ExpectNear(Pixel(frame, 32, 16), {255, 0, 255, 255}, "error shader");
}

int g_ClearLookups = 0;
Shader* g_ClearShader = nullptr;
Shader* LookUpClearShader(const char* fileName)
{
    ++g_ClearLookups;
    return std::string(fileName) == "Internal-Clear.shader" ? g_ClearShader : nullptr;
}

TEST_F(MaterialDrawTest, APartialClearIsDrawnThroughTheClearShaderLookedUpOnce)
{
    g_ClearShader = objects.Make<Shader>();
    g_ClearShader->SetName("Internal-Clear.shader");
    g_ClearShader->Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_EQ(g_ClearShader->GetPassCount(), 8);
    g_ClearLookups = 0;
    SetBuiltinShaderLookup(&LookUpClearShader);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.hasDeviceClearForPartialViewport;
    caps.hasDeviceClearForPartialViewport = false;

    BeginFrame();
    device->SetViewport(0, 0, kWidth / 2, kHeight);
    const float red[4] = {1, 0, 0, 1};
    GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth, red, 1.0f, 0);
    const float green[4] = {0, 1, 0, 1};
    device->SetViewport(0, 0, kWidth / 4, kHeight);
    GraphicsHelper::Clear(kGfxClearColor, green, 1.0f, 0);
    device->SetViewport(0, 0, kWidth, kHeight);
    device->EndFrame();
    const std::vector<uint8_t> frame = ReadFrame();
    device->PresentFrame();
    caps.hasDeviceClearForPartialViewport = saved;
    SetBuiltinShaderLookup(nullptr);

    EXPECT_EQ(g_ClearLookups, 1);
    ExpectNear(Pixel(frame, 4, 16), {0, 255, 0, 255}, "second, narrower clear");
    ExpectNear(Pixel(frame, 24, 16), {255, 0, 0, 255}, "first clear");
    ExpectNear(Pixel(frame, 48, 16), {0, 0, 0, 255}, "outside the viewport");
}
} // namespace
} // namespace MaterialDrawTest
