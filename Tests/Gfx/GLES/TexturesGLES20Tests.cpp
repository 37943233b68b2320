#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"

#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

const char* const kTexturedProgram = R"(!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
varying highp vec2 uv;
void main() {
  uv = _glesMultiTexCoord0.xy;
  gl_Position = _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
void main() {
  gl_FragColor = texture2D(_MainTex, uv);
}
#endif
)";

const char* const kCubeProgram = R"(!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
varying highp vec3 direction;
void main() {
  direction = _glesMultiTexCoord0.xyz;
  gl_Position = _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform samplerCube _MainTex;
varying highp vec3 direction;
void main() {
  gl_FragColor = textureCube(_MainTex, direction);
}
#endif
)";

using Pixel = std::array<int, 4>;

// Extension calls the counting table does not see, recorded by name.
struct ExtensionCalls
{
    static inline std::vector<std::string> calls;
    static void Discard(GLenum, GLsizei count, const GLenum* attachments)
    {
        std::string line = "discard";
        for (GLsizei i = 0; i < count; ++i)
            line += " " + std::to_string(attachments[i]);
        calls.push_back(line);
    }
    static void Resolve() { calls.push_back("resolve"); }
    static void AttachMultisample(GLenum, GLenum attachment, GLenum target, GLuint texture, GLint level,
                                  GLsizei samples)
    {
        calls.push_back("attach multisample " + std::to_string(attachment) + " " + std::to_string(target) + " " +
                        std::to_string(texture) + " " + std::to_string(level) + " " + std::to_string(samples));
    }
    static void DrawBuffers(GLsizei count, const GLenum* buffers)
    {
        std::string line = "draw buffers";
        for (GLsizei i = 0; i < count; ++i)
            line += " " + std::to_string(buffers[i]);
        calls.push_back(line);
    }
    static void StorageMultisample(GLenum target, GLsizei, GLenum format, GLsizei width, GLsizei height)
    {
        calls.push_back("storage multisample");
        GetRealGLESDispatch().RenderbufferStorage(target, format, width, height);
    }
    static int Count(const std::string& prefix)
    {
        int count = 0;
        for (const std::string& call : calls)
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
};

// A real OpenGL ES 2.0 device on Mesa, started the player's way, with a program that draws a
// texture from unit 0 over the whole surface.
class GLES20TextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        SetSelectedRenderingAPI(2);
        RegisterGfxDeviceGLES20();
        {
            ConsoleCapture quiet;
            ASSERT_TRUE(StartGraphicsDevice());
        }
        device = static_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
        m_SavedCaps = GetGraphicsCaps();
        m_SavedEntries = GetGLESEntryPointsGLES20();
        device->BeginFrame();
        device->BindCurrentTargets();
        GfxBlendState blend;
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
        ExtensionCalls::calls.clear();
    }

    void TearDown() override
    {
        program.reset();
        cubeProgram.reset();
        if (device == nullptr)
            return;
        GetGraphicsCaps() = m_SavedCaps;
        GetGLESEntryPointsGLES20() = m_SavedEntries;
        ResetGLExtensionStringCache();
        DestroyGfxDeviceGLES20(device);
        SetAppShellGLESHooks(AppShellGLESHooks());
    }

    // The capabilities the device would derive from this extension string.
    void InjectExtensions(const char* extensions)
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        counting.SetExtensions(extensions);
        ResetGLExtensionStringCache();
        ConsoleCapture quiet;
        InitCapsGLES20(GetGraphicsCaps());
        ResetGLExtensionStringCache();
    }

    void DrawTexture(TextureID texture)
    {
        static const float uvs[] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
        DrawQuad(kTexturedProgram, program, parameters, texture, TextureDimension::Tex2D, uvs);
    }

    // The whole surface drawn with the colour the cube map holds in one direction.
    void DrawCubeDirection(TextureID texture, const float direction[3])
    {
        float coords[16];
        for (int vertex = 0; vertex < 4; ++vertex)
        {
            std::copy(direction, direction + 3, coords + 4 * vertex);
            coords[4 * vertex + 3] = 1.0f;
        }
        DrawQuad(kCubeProgram, cubeProgram, cubeParameters, texture, TextureDimension::Cube, coords);
    }

    void DrawQuad(const char* source, std::unique_ptr<GpuProgram>& programSlot,
                  std::unique_ptr<GpuProgramParameters>& parameterSlot, TextureID texture, TextureDimension dimension,
                  const float* uvs)
    {
        if (programSlot == nullptr)
        {
            parameterSlot = std::make_unique<GpuProgramParameters>();
            programSlot.reset(device->CreateGpuProgram(source, *parameterSlot));
            ASSERT_NE(programSlot, nullptr);
            parameterSlot->paramTable->FinalizeIfChanged();
        }
        device->SetTexture(0, 0, 0, texture, dimension, 0.0f);
        device->BindTargetsIfNeeded();
        ApplyGlslProgram(*programSlot, *parameterSlot->paramTable, nullptr);
        static const float positions[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
        const GLESDispatch& gl = GetRealGLESDispatch();
        GLint program = 0;
        gl.GetIntegerv(GL_CURRENT_PROGRAM, &program);
        const GLint uvLocation = gl.GetAttribLocation(static_cast<GLuint>(program), "_glesMultiTexCoord0");
        const GLint vertexLocation = gl.GetAttribLocation(static_cast<GLuint>(program), "_glesVertex");
        ASSERT_GE(uvLocation, 0);
        ASSERT_GE(vertexLocation, 0);
        gl.VertexAttribPointer(static_cast<GLuint>(vertexLocation), 4, GL_FLOAT, GL_FALSE, 0, positions);
        gl.VertexAttribPointer(static_cast<GLuint>(uvLocation), 4, GL_FLOAT, GL_FALSE, 0, uvs);
        gl.EnableVertexAttribArray(static_cast<GLuint>(vertexLocation));
        gl.EnableVertexAttribArray(static_cast<GLuint>(uvLocation));
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.DisableVertexAttribArray(static_cast<GLuint>(vertexLocation));
        gl.DisableVertexAttribArray(static_cast<GLuint>(uvLocation));
    }

    Pixel ReadPixel(int x, int y)
    {
        std::vector<uint8_t> rgba(4 * kWidth * kHeight);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, rgba.data()));
        const size_t at = 4 * (static_cast<size_t>(y) * kWidth + x);
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    // The four texels of a 2 x 2 texture drawn over the surface, bottom row first.
    std::array<Pixel, 4> Quadrants()
    {
        return {ReadPixel(16, 8), ReadPixel(48, 8), ReadPixel(16, 24), ReadPixel(48, 24)};
    }

    void ClearTo(float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        device->Clear(kGfxClearColor, color, 1.0f, 0);
    }

    GfxDeviceGLES20* device = nullptr;
    std::unique_ptr<GpuProgramParameters> parameters;
    std::unique_ptr<GpuProgram> program;
    std::unique_ptr<GpuProgramParameters> cubeParameters;
    std::unique_ptr<GpuProgram> cubeProgram;

private:
    GraphicsCaps m_SavedCaps;
    GLESEntryPoints m_SavedEntries;
};

// OpenGL ES 2.0 gets ARGB4444 through the blitter as RGBA32, each nibble shifted up.
Pixel ConvertedARGB4444(uint16_t value)
{
    return {((value >> 8) & 15) << 4, ((value >> 4) & 15) << 4, (value & 15) << 4, (value >> 12) << 4};
}

Pixel Expand565(uint16_t value)
{
    const int r = value >> 11, g = (value >> 5) & 63, b = value & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255};
}

TEST_F(GLES20TextureTest, UploadsOfEveryDirectFormatDrawBackExactly)
{
    const uint16_t shorts[4] = {0x1234, 0xF0A5, 0x5A0F, 0xCDEF};
    const uint8_t* shortBytes = reinterpret_cast<const uint8_t*>(shorts);
    const uint8_t alpha[4] = {10, 100, 200, 255};
    const uint8_t rgb[12] = {1, 2, 3, 40, 50, 60, 70, 80, 90, 200, 210, 220};
    const uint8_t rgba[16] = {1, 2, 3, 4, 40, 50, 60, 70, 80, 90, 100, 110, 200, 210, 220, 230};
    const uint8_t argb[16] = {4, 1, 2, 3, 70, 40, 50, 60, 110, 80, 90, 100, 230, 200, 210, 220};
    struct Case
    {
        const char* name;
        int format;
        const uint8_t* data;
        std::array<Pixel, 4> expected;
    };
    const Case cases[] = {
        {"Alpha8", 1, alpha, {Pixel{0, 0, 0, 10}, Pixel{0, 0, 0, 100}, Pixel{0, 0, 0, 200}, Pixel{0, 0, 0, 255}}},
        {"ARGB4444 converted", 2, shortBytes,
         {ConvertedARGB4444(shorts[0]), ConvertedARGB4444(shorts[1]), ConvertedARGB4444(shorts[2]),
          ConvertedARGB4444(shorts[3])}},
        {"RGB24", 3, rgb, {Pixel{1, 2, 3, 255}, Pixel{40, 50, 60, 255}, Pixel{70, 80, 90, 255}, Pixel{200, 210, 220, 255}}},
        {"RGBA32", 4, rgba, {Pixel{1, 2, 3, 4}, Pixel{40, 50, 60, 70}, Pixel{80, 90, 100, 110}, Pixel{200, 210, 220, 230}}},
        {"ARGB32 converted", 5, argb, {Pixel{1, 2, 3, 4}, Pixel{40, 50, 60, 70}, Pixel{80, 90, 100, 110}, Pixel{200, 210, 220, 230}}},
        {"RGB565", 7, shortBytes, {Expand565(shorts[0]), Expand565(shorts[1]), Expand565(shorts[2]), Expand565(shorts[3])}},
    };
    for (const Case& c : cases)
    {
        const TextureID texture = device->CreateTextureID();
        ConsoleCapture capture;
        device->UploadTexture2D(texture, TextureDimension::Tex2D, c.data, 0, 2, 2, c.format, 1, 0, 0, 0);
        device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
        DrawTexture(texture);
        EXPECT_EQ(capture.Text(), "") << c.name;
        EXPECT_EQ(Quadrants(), c.expected) << c.name;
        EXPECT_NE(device->GetNativeTexturePointer(texture), nullptr) << c.name;
        device->DeleteTexture(texture);
        EXPECT_EQ(device->GetNativeTexturePointer(texture), nullptr) << c.name;
    }
}

TEST_F(GLES20TextureTest, FormatsMesaLacksAreDecodedInSoftwareAndRefusedLevelsGoUpAsZeros)
{
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[33]);
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[45]);
    struct Case
    {
        int format;
        const char* warning;
    };
    // ETC2 has no warning of its own on OpenGL ES 2.0.
    const Case cases[] = {{33, "WARNING: PVRTC texture format is not supported, decompressing texture\n"}, {45, nullptr}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> blocks(GetTextureImageSize(8, 8, c.format) + GetTextureImageSize(4, 4, c.format));
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> decoded(8 * 8 * 4);
        ASSERT_TRUE(DecompressTextureImage(c.format, 8, 8, blocks.data(), blocks.size(), 8, 8, decoded.data()));
        const TextureID texture = device->CreateTextureID();
        ConsoleCapture capture;
        device->UploadTexture2D(texture, TextureDimension::Tex2D, blocks.data(), 0, 8, 8, c.format, 2, 0, 0, 0);
        const std::string text = capture.Text();
        if (c.warning != nullptr)
        {
            ASSERT_NE(text.find(c.warning), std::string::npos) << text;
            EXPECT_EQ(text.find(c.warning, text.find(c.warning) + 1), std::string::npos) << "once per upload";
        }
        EXPECT_EQ(text.find("failed"), std::string::npos) << text;
        device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
        DrawTexture(texture);
        // Texels 8 wide over 64 pixels, 8 high over 32: pixel (x, y) shows texel (x / 8, y / 4).
        for (const auto& [x, y] : {std::pair{10, 10}, std::pair{60, 2}, std::pair{33, 30}})
        {
            const uint8_t* texel = decoded.data() + ((y / 4) * 8 + x / 8) * 4;
            EXPECT_EQ(ReadPixel(x, y), (Pixel{texel[0], texel[1], texel[2], texel[3]})) << c.format << " at " << x
                                                                                            << ", " << y;
        }
        device->DeleteTexture(texture);
    }

    // Three block columns are no PVRTC image: the level is refused and goes up as zeros.
    std::vector<uint8_t> blocks(GetTextureImageSize(12, 8, 33), 0xAB);
    const TextureID texture = device->CreateTextureID();
    ConsoleCapture capture;
    device->UploadTexture2D(texture, TextureDimension::Tex2D, blocks.data(), 0, 12, 8, 33, 1, 0, 0, 0);
    EXPECT_TRUE(capture.Contains("Decompressing level 0 failed!")) << capture.Text();
    device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
    ClearTo(1, 1, 1, 1);
    DrawTexture(texture);
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{0, 0, 0, 0}));
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, DXT5GoesNativeOnMesaAndIsDecodedWithSwappedChannelsWithoutS3TC)
{
    ASSERT_TRUE(GetGraphicsCaps().supportsTextureFormat[12]) << "Mesa lists S3TC";
    std::vector<uint8_t> blocks(48, 0);
    const TextureID texture = device->CreateTextureID();
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        ConsoleCapture capture;
        device->UploadTexture2D(texture, TextureDimension::Tex2D, blocks.data(), 0, 10, 3, 12, 1, 0, 0, 0);
        EXPECT_EQ(counting.CountOf("glCompressedTexImage2D(3553, 0, 33779, 10, 3, 0, 48, ptr)"), 1);
        EXPECT_EQ(capture.Text(), "");
    }
    InjectExtensions("GL_OES_depth_texture GL_OES_packed_depth_stencil");
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[12]);
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    ConsoleCapture capture;
    device->UploadTexture2D(texture, TextureDimension::Tex2D, blocks.data(), 0, 10, 3, 12, 1, 0, 0, 0);
    EXPECT_TRUE(capture.Contains("WARNING: DXT texture format is not supported, decompressing texture\n"));
    EXPECT_TRUE(capture.Contains("swapping DXT channels\n"));
    EXPECT_EQ(counting.CountOf("glTexImage2D(3553, 0, 6408, 10, 3, 0, 6408, 5121, ptr)"), 1);
    EXPECT_EQ(counting.CountOf("glCompressedTexImage2D"), 0);
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, SkippedAndOversizedLevelsAreLeftOutAndTheMaximumLevelIsSet)
{
    GetGraphicsCaps().hasMipMaxLevel = true;
    const size_t chain = GetMipChainSize(64, 64, 4, 7);
    std::vector<uint8_t> pixels(chain, 0x7F);
    const TextureID texture = device->CreateTextureID();
    const uint64_t before = GetRegisteredExternalBytes();
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), 0, 64, 64, 4, 7, 0, 3, 0);
        EXPECT_EQ(counting.CountOf("glTexImage2D("), 4);
        for (const char* call : {"glTexImage2D(3553, 0, 6408, 8, 8,", "glTexImage2D(3553, 1, 6408, 4, 4,",
                                 "glTexImage2D(3553, 2, 6408, 2, 2,", "glTexImage2D(3553, 3, 6408, 1, 1,"})
            EXPECT_EQ(counting.CountOf(call), 1) << call;
        EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 33085, 3)"), 1);
        EXPECT_EQ(counting.CountOf("glBindTexture("), 1);
    }
    EXPECT_EQ(GetRegisteredExternalBytes() - before, chain);

    GetGraphicsCaps().maxTextureSize = 16;
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), 0, 64, 64, 4, 7, 0, 0, 0);
    EXPECT_EQ(counting.CountOf("glTexImage2D(3553, 0, 6408, 16, 16,"), 1);
    EXPECT_EQ(counting.CountOf("glTexImage2D("), 5);
    EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 33085, 4)"), 1);
    EXPECT_EQ(GetRegisteredExternalBytes() - before, chain) << "the record is replaced, not added to";
    device->DeleteTexture(texture);
    EXPECT_EQ(GetRegisteredExternalBytes(), before);
}

TEST_F(GLES20TextureTest, SamplerSettingsAndUnitBindings)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasAnisoFilter = true;
    caps.maxAnisoLevel = 4;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixel, 0, 1, 1, 4, 1, 0, 0, 0);
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->SetTextureParams(texture, TextureDimension::Tex2D, 2, 0, 16, false, 0);
        EXPECT_EQ(counting.CountOf("glTexParameterf(3553, 34046, 4)"), 1);
        EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 10241, 9729)"), 1) << "trilinear without mips is bilinear";
        EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 10242, 10497)"), 1);
        EXPECT_EQ(counting.CountOf("glBindTexture(3553, 0)"), 1);
    }
    GLint bound = -1;
    GetRealGLESDispatch().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->SetTextureParams(texture, TextureDimension::Tex2D, 2, 1, 1, true, 0);
        EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 10241, 9987)"), 1);
        EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 10243, 33071)"), 1);
    }

    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->SetTexture(0, 0, 0, texture, TextureDimension::Tex2D, 0.0f);
    device->SetTexture(0, 0, 0, texture, TextureDimension::Tex2D, 0.0f);
    device->SetTexture(0, 3, 3, texture, TextureDimension::Tex2D, 0.0f);
    EXPECT_EQ(counting.CountOf("glBindTexture("), 2);
    device->DeleteTexture(texture);
    EXPECT_EQ(device->GetState().textureUnits[0].textureName, -1);
    EXPECT_EQ(device->GetState().textureUnits[3].textureName, -1);
    counting.Reset();
    device->SetTexture(0, 0, 0, 0, TextureDimension::Tex2D, 0.0f);
    device->SetTexture(0, 3, 3, 0, TextureDimension::Tex2D, 0.0f);
    EXPECT_EQ(counting.CountOf("glBindTexture("), 2) << "both units bind again after the delete";

    counting.Reset();
    device->UploadTextureSubData2D(device->CreateTextureID(), pixel, 4, 0, 0, 0, 1, 1, 4, 0);
    EXPECT_EQ(counting.CallCount(), 0);
}

// Colour space 1 asks for the sRGB format where the device has one, so sampling gives linear
// values; without sRGB textures the same bytes upload as linear colour rather than failing.
TEST_F(GLES20TextureTest, SRGBTexturesSampleLinearWhereTheDeviceHasThem)
{
    const bool hasSRGB = GetGraphicsCaps().hasSRGBReadWrite;
    std::vector<uint8_t> pixels(4 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = 128;
    const TextureID texture = device->CreateTextureID();
    ConsoleCapture capture;
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), static_cast<int>(pixels.size()), 2, 2, 4,
                            1, 0, 0, 1);
    device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
    DrawTexture(texture);
    const Pixel drawn = Quadrants()[0];
    // 128 / 255 decoded from sRGB is 0.2158, 55 of 255.
    const int expected = hasSRGB ? 55 : 128;
    EXPECT_NEAR(drawn[0], expected, 1);
    EXPECT_NEAR(drawn[3], 128, 1) << "alpha is never decoded";
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, SubRectangleUpdatesConvertAndLandInPlace)
{
    const uint8_t base[16] = {};
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, TextureDimension::Tex2D, base, 0, 2, 2, 4, 1, 0, 0, 0);
    device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
    const uint8_t argb[4] = {255, 10, 20, 30};
    device->UploadTextureSubData2D(texture, argb, 4, 0, 1, 1, 1, 1, 5, 0);
    DrawTexture(texture);
    const std::array<Pixel, 4> quadrants = Quadrants();
    EXPECT_EQ(quadrants[3], (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(quadrants[0], (Pixel{0, 0, 0, 0}));

    // A rectangle larger than the bytes given is refused, and the texture keeps its pixels.
    ConsoleCapture capture;
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->UploadTextureSubData2D(texture, argb, 4, 0, 0, 0, 2, 2, 5, 0);
    EXPECT_EQ(counting.CountOf("glTexSubImage2D("), 0);
    EXPECT_TRUE(capture.Contains("Texture data of 4 bytes is shorter than a 2 x 2 rectangle"));
    DrawTexture(texture);
    EXPECT_EQ(Quadrants()[3], (Pixel{10, 20, 30, 255}));
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, BadUploadsAreReportedAndKeepWhatWasThere)
{
    const uint8_t pixels[64] = {};
    const TextureID texture = device->CreateTextureID();
    ConsoleCapture capture;
    device->UploadTexture2D(texture, TextureDimension::Cube, pixels, 0, 2, 2, 4, 1, 0, 0, 0);
    device->UploadTexture3D(texture, pixels, 0, 2, 2, 2, 4, 1, 0);
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels, 0, 2, 2, 100, 1, 0, 0, 0);
    EXPECT_TRUE(capture.Contains("Incorrect texture dimension! (dimension = 4)"));
    EXPECT_TRUE(capture.Contains("3D textures are not supported by OpenGLES!"));
    EXPECT_TRUE(capture.Contains("Format not supported: 100!"));
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, AChainLongerThanItsBytesUploadsOnlyTheLevelsTheBytesHold)
{
    // 8 x 8 RGBA32 with 4 levels needs 340 bytes; 330 hold levels 0 and 1 (256 + 64) only.
    std::vector<uint8_t> pixels(330, 0x40);
    const TextureID texture = device->CreateTextureID();
    ConsoleCapture capture;
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), static_cast<int>(pixels.size()), 8, 8,
                            4, 4, 0, 0, 0);
    EXPECT_EQ(counting.CountOf("glTexImage2D("), 2);
    EXPECT_TRUE(capture.Contains("Texture data of 330 bytes is shorter than its 4 mip levels"));
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, CubeMapsUploadEveryFaceAndLevel)
{
    std::vector<uint8_t> faces(6 * GetMipChainSize(4, 4, 3, 3), 9);
    const TextureID texture = device->CreateTextureID();
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->UploadTextureCube(texture, faces.data(), 0, static_cast<int>(faces.size() / 6), 4, 3, 3, 0, 0);
    EXPECT_EQ(counting.CountOf("glTexImage2D("), 18);
    EXPECT_EQ(counting.CountOf("glTexImage2D(34074, 2, 6407, 1, 1,"), 1);
    EXPECT_EQ(counting.CountOf("glBindTexture(34067,"), 1);

    // Faces of 60 bytes hold levels 0 and 1 of the 63-byte RGB24 chain: the first face's
    // two levels go up and the rest is reported, never read past the data.
    ConsoleCapture capture;
    CountingGLESDispatch shortFaces(&GetRealGLESDispatch());
    device->UploadTextureCube(texture, faces.data(), 6 * 60, 60, 4, 3, 3, 0, 0);
    EXPECT_EQ(shortFaces.CountOf("glTexImage2D("), 2);
    EXPECT_TRUE(capture.Contains("Texture data of 60 bytes is shorter than its 3 mip levels"));
    device->DeleteTexture(texture);
}

TEST_F(GLES20TextureTest, RenderTexturesAttachClearAndAreSampledLater)
{
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color =
        device->CreateRenderColorSurface(texture, 2, 2, 1, 0, TextureDimension::Tex2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 2, 2, 1, TextureDimension::Tex2D, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    const size_t framebuffersBefore = device->GetFramebufferCacheSize();
    const int changesBefore = device->GetFrameStats().renderTargetChanges;
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();
    for (int round = 0; round < 2; ++round)
    {
        device->SetRenderTargets(1, &color, depth, 0, -1);
        device->SetRenderTargets(1, &color, depth, 0, -1);
        EXPECT_EQ(device->GetActiveRenderColorSurface(0), color);
        ClearTo(0.0f, 1.0f, 0.0f, 1.0f);
        GLint status = 0;
        status = static_cast<GLint>(GetRealGLESDispatch().CheckFramebufferStatus(GL_FRAMEBUFFER));
        EXPECT_EQ(status, GL_FRAMEBUFFER_COMPLETE);
        device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    }
    EXPECT_EQ(device->GetFramebufferCacheSize(), framebuffersBefore + 1);
    EXPECT_EQ(device->GetFrameStats().renderTargetChanges - changesBefore, 4);
    device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
    ClearTo(1, 0, 0, 1);
    DrawTexture(texture);
    EXPECT_EQ(ReadPixel(20, 20), (Pixel{0, 255, 0, 255}));
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(device->GetFramebufferCacheSize(), framebuffersBefore);
}

TEST_F(GLES20TextureTest, PendingDiscardsRunOnTheNextSetChangeAndFirstUseClearsOnTheNextBind)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.pvrOrAdrenoQuirk) << "the first-use clears are on for Mesa's PowerVR flag";
    GetGraphicsCaps().gles.hasDiscardFramebuffer = true;
    GetGLESEntryPointsGLES20().DiscardFramebuffer = &ExtensionCalls::Discard;
    RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0,
                                                                 TextureDimension::Tex2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 4, 4, 1, TextureDimension::Tex2D, 2, 0);
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();

    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->SetRenderTargets(1, &color, depth, 0, -1);
    device->BindTargetsIfNeeded();
    EXPECT_EQ(counting.CountOf("glClear("), 0) << "a new surface is not pending";
    device->DiscardContents(color);
    device->DiscardContents(depth);
    RenderSurfaceHandle notCurrent = backColor;
    device->DiscardContents(notCurrent);
    EXPECT_FALSE(backColor->shouldDiscard) << "only clear-pending off the current set";
    EXPECT_TRUE(backColor->shouldClear);
    EXPECT_TRUE(ExtensionCalls::calls.empty());
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    ASSERT_EQ(ExtensionCalls::calls.size(), 1u);
    EXPECT_EQ(ExtensionCalls::calls[0], "discard 36064 36096 36128");

    counting.Reset();
    device->SetRenderTargets(1, &color, depth, 0, -1);
    device->BindTargetsIfNeeded();
    device->BindTargetsIfNeeded();
    EXPECT_EQ(counting.CountOf("glClear(" + std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) + ")"), 1);
    EXPECT_EQ(counting.CountOf("glClear("), 1);
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(GLES20TextureTest, DestroyingTheCurrentSurfaceWarnsOnceAndFallsBackToTheBackBuffer)
{
    RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0,
                                                                 TextureDimension::Tex2D, 0, 0);
    device->SetRenderTargets(1, &color, nullptr, 0, -1);
    device->BindTargetsIfNeeded();
    ConsoleCapture capture;
    device->DestroyRenderSurface(color);
    const std::string warning = "RenderTexture warning: Destroying active render texture. Switching to main context.";
    const std::string text = capture.Text();
    ASSERT_NE(text.find(warning), std::string::npos) << text;
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos);
    GLint framebuffer = -1;
    GetRealGLESDispatch().GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(static_cast<uint32_t>(framebuffer), GetBackBufferFramebufferGLES());
    EXPECT_EQ(device->GetActiveRenderColorSurface(0), device->GetBackBufferColorSurface());
}

TEST_F(GLES20TextureTest, ADepthOnlyColourSurfaceAttachesItsRenderbufferAndWritesNoColour)
{
    ASSERT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[1]);
    const TextureID depthTexture = device->CreateTextureID();
    RenderSurfaceHandle color =
        device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0, TextureDimension::Tex2D, 1, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(depthTexture, 4, 4, 1, TextureDimension::Tex2D, 2, 0);
    ASSERT_NE(color, nullptr);
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->SetRenderTargets(1, &color, depth, 0, -1);
    device->BindTargetsIfNeeded();
    EXPECT_EQ(counting.CountOf("glFramebufferRenderbuffer(36160, 36064, 36161, 0)"), 1);
    GfxBlendState blend;
    device->SetBlendState(device->CreateBlendState(blend), 0.0f);
    EXPECT_EQ(counting.CountOf("glColorMask(0, 0, 0, 0)"), 1);
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(GLES20TextureTest, UnsupportedSurfacesAreNullAndBadResolvesWarn)
{
    EXPECT_EQ(device->CreateRenderColorSurface(0, 4, 4, 1, 0, TextureDimension::Tex2D, 8, 0), nullptr);
    EXPECT_EQ(device->CreateRenderColorSurface(0, 4, 4, 1, 0, TextureDimension::Tex2D, 99, 0), nullptr);
    GetGraphicsCaps().hasRenderToTexture = false;
    EXPECT_EQ(device->CreateRenderColorSurface(0, 4, 4, 1, 0, TextureDimension::Tex2D, 0, 0), nullptr);
    EXPECT_EQ(device->CreateRenderDepthSurface(0, 4, 4, 1, TextureDimension::Tex2D, 2, 0), nullptr);
    ConsoleCapture capture;
    device->ResolveColorSurface(device->GetBackBufferDepthSurface(), device->GetBackBufferColorSurface());
    EXPECT_TRUE(capture.Contains("RenderTexture: Resolving non-color surfaces."));
    EXPECT_TRUE(capture.Contains("RenderTexture: Resolving NULL buffers."));
}

TEST_F(GLES20TextureTest, ReadBacksGoStraightOrThroughTheBlitter)
{
    ClearTo(0.2f, 0.4f, 0.6f, 1.0f);
    std::vector<uint8_t> screenshot(4 * 4 * 2);
    EXPECT_TRUE(device->CaptureScreenshot(1, 1, 4, 2, screenshot.data()));
    EXPECT_EQ((Pixel{screenshot[4], screenshot[5], screenshot[6], screenshot[7]}), (Pixel{51, 102, 153, 255}));

    GLint readFormat = 0, readType = 0;
    GetRealGLESDispatch().GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    GetRealGLESDispatch().GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    ImageView straight(4, 4, 16, 4, rgba.data());
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        EXPECT_TRUE(device->ReadbackImage(straight, 0, 0, 4, 4, 0, 0));
        if (readFormat == GL_RGBA && readType == GL_UNSIGNED_BYTE)
        {
            EXPECT_EQ(counting.CountOf("glReadPixels(0, 0, 4, 4, 6408, 5121, ptr)"), 1);
        }
    }
    EXPECT_EQ((Pixel{rgba[60], rgba[61], rgba[62], rgba[63]}), (Pixel{51, 102, 153, 255}));

    std::vector<uint8_t> rgb(3 * 8 * 2, 7);
    ImageView wide(8, 2, 24, 3, rgb.data());
    EXPECT_TRUE(device->ReadbackImage(wide, 0, 0, 4, 2, 2, 0));
    EXPECT_EQ((Pixel{rgb[0], rgb[1], rgb[2], 0}), (Pixel{7, 7, 7, 0})) << "left of the destination untouched";
    EXPECT_EQ((Pixel{rgb[6], rgb[7], rgb[8], 0}), (Pixel{51, 102, 153, 0}));
    EXPECT_EQ((Pixel{rgb[21], rgb[22], rgb[23], 0}), (Pixel{7, 7, 7, 0})) << "right of the region untouched";

    std::vector<uint8_t> floats(16 * 4);
    ImageView unsupported(2, 2, 32, 6, floats.data());
    EXPECT_FALSE(device->ReadbackImage(unsupported, 0, 0, 2, 2, 0, 0));
}

TEST_F(GLES20TextureTest, GrabsCopyABackBufferRegionIntoARenderTexture)
{
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(texture, 2, 2, 1, 0, TextureDimension::Tex2D, 0, 0);
    ClearTo(0.0f, 0.0f, 1.0f, 1.0f);
    device->GrabIntoRenderTexture(color, nullptr, 10, 10, 2, 2);
    ClearTo(1, 0, 0, 1);
    device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);
    DrawTexture(texture);
    EXPECT_EQ(ReadPixel(30, 15), (Pixel{0, 0, 255, 255}));
    device->DestroyRenderSurface(color);
}

TEST_F(GLES20TextureTest, APartialGrabOfAMultisampledSurfaceResolvesThroughATemporarySurface)
{
    InjectExtensions("GL_APPLE_framebuffer_multisample GL_OES_depth_texture GL_OES_packed_depth_stencil "
                     "GL_EXT_discard_framebuffer");
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.gles.hasAppleMSAA);
    caps.gles.maxSamples = 4;
    GLESEntryPoints& entries = GetGLESEntryPointsGLES20();
    entries.ResolveMultisampleFramebuffer = &ExtensionCalls::Resolve;
    entries.RenderbufferStorageMultisample = &ExtensionCalls::StorageMultisample;
    entries.DiscardFramebuffer = &ExtensionCalls::Discard;
    RenderSurfaceHandle multisampled =
        device->CreateRenderColorSurface(0, 8, 8, 4, 0, TextureDimension::Tex2D, 0, 0);
    ASSERT_NE(multisampled, nullptr);
    EXPECT_EQ(multisampled->samples, 4);
    EXPECT_EQ(ExtensionCalls::Count("storage multisample"), 1);
    RenderSurfaceHandle target =
        device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0, TextureDimension::Tex2D, 0, 0);
    device->SetRenderTargets(1, &multisampled, nullptr, 0, -1);
    device->BindTargetsIfNeeded();
    const size_t framebuffers = device->GetFramebufferCacheSize();
    const uint64_t externalBytes = GetRegisteredExternalBytes();

    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->GrabIntoRenderTexture(target, nullptr, 2, 2, 4, 4);
    EXPECT_EQ(ExtensionCalls::Count("resolve"), 1);
    EXPECT_EQ(counting.CountOf("glGenTextures("), 1) << "the temporary surface's texture";
    EXPECT_EQ(counting.CountOf("glDeleteTextures("), 1);
    EXPECT_EQ(counting.CountOf("glCopyTexSubImage2D(3553, 0, 0, 0, 2, 2, 4, 4)"), 1);
    EXPECT_EQ(device->GetFramebufferCacheSize(), framebuffers) << "no record of the temporary surface is left";
    EXPECT_EQ(GetRegisteredExternalBytes(), externalBytes);

    ExtensionCalls::calls.clear();
    counting.Reset();
    device->GrabIntoRenderTexture(target, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(ExtensionCalls::Count("resolve"), 1);
    EXPECT_EQ(counting.CountOf("glCopyTexSubImage2D("), 0) << "a whole-surface grab resolves straight into the target";

    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(multisampled);
    device->DestroyRenderSurface(target);
}
// Each face of a cube render texture is a framebuffer of its own; what was cleared into a face
// is what a cube sampler finds in that face's direction afterwards.
TEST_F(GLES20TextureTest, CubeRenderTexturesTakeEachFaceAndAreSampledLater)
{
    struct Face
    {
        Pixel color;
        float direction[3];
    };
    const Face faces[6] = {
        {{255, 0, 0, 255}, {1, 0, 0}},   {{0, 255, 0, 255}, {-1, 0, 0}}, {{0, 0, 255, 255}, {0, 1, 0}},
        {{255, 255, 0, 255}, {0, -1, 0}}, {{0, 255, 255, 255}, {0, 0, 1}}, {{255, 0, 255, 255}, {0, 0, -1}},
    };
    const TextureID texture = device->CreateTextureID();
    CountingGLESDispatch creation(&GetRealGLESDispatch());
    RenderSurfaceHandle color = device->CreateRenderColorSurface(texture, 4, 4, 1, 0, TextureDimension::Cube, 0,
                                                                 kSurfaceHasMipMaps | kSurfaceAutoGenerateMips);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 4, 4, 1, TextureDimension::Tex2D, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    const std::string generateCubeMips = "glGenerateMipmap(" + std::to_string(GL_TEXTURE_CUBE_MAP) + ")";
    EXPECT_EQ(creation.CountOf(generateCubeMips), 1);
    for (GLenum face = 0; face < 6; ++face)
        EXPECT_EQ(creation.CountOf("glTexImage2D(" + std::to_string(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) +
                                   ", 0, 6408, 4, 4, 0, 6408, 5121"),
                  1);
    const GLuint name = device->GetTextureNameGLES(texture);
    const size_t framebuffersBefore = device->GetFramebufferCacheSize();
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();

    CountingGLESDispatch whole(&GetRealGLESDispatch());
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        device->SetRenderTargets(1, &color, depth, 0, face);
        const Pixel& c = faces[face].color;
        ClearTo(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
        EXPECT_EQ(whole.CountOf("glFramebufferTexture2D(36160, 36064, " +
                                   std::to_string(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) + ", " +
                                   std::to_string(name) + ", 0)"),
                  1);
        EXPECT_EQ(GetRealGLESDispatch().CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    EXPECT_EQ(device->GetFramebufferCacheSize(), framebuffersBefore + 6);

    // Faces outside 0 to 5 fall on the first and the last face.
    const std::pair<int, GLenum> outOfRange[] = {{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X}, {7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}};
    for (const auto& [face, target] : outOfRange)
    {
        device->SetRenderTargets(1, &color, depth, 0, face);
        device->BindTargetsIfNeeded();
        // The face's own framebuffer attached it once already.
        EXPECT_EQ(whole.CountOf("glFramebufferTexture2D(36160, 36064, " + std::to_string(target) + ", "), 2) << face;
    }

    EXPECT_EQ(whole.CountOf(generateCubeMips), 0) << "not between the faces of one texture";
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    device->BindTargetsIfNeeded();
    EXPECT_EQ(whole.CountOf(generateCubeMips), 1) << "once rendering into the cube is over";
    device->SetTextureParams(texture, TextureDimension::Cube, 0, 1, 1, false, 0);
    for (int face = 0; face < 6; ++face)
    {
        ClearTo(0, 0, 0, 0);
        DrawCubeDirection(texture, faces[face].direction);
        EXPECT_EQ(ReadPixel(20, 20), faces[face].color) << "face " << face;
    }
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(device->GetFramebufferCacheSize(), framebuffersBefore);
}

// Either render-to-texture extension is chosen by the extension string, and a multisampled
// texture surface attaches through its entry point with the surface's sample count; the depth
// renderbuffer beside it gets the same count so the framebuffer can be complete. Mesa has no
// such path, so the calls are recorded rather than drawn.
TEST_F(GLES20TextureTest, MultisampledRenderToTextureAttachesThroughTheChosenExtension)
{
    struct Case
    {
        const char* extension;
        const char* attach;
        const char* storage;
        uint32_t maxSamplesEnum;
    };
    const Case cases[] = {
        {"GL_IMG_multisampled_render_to_texture", "glFramebufferTexture2DMultisampleIMG",
         "glRenderbufferStorageMultisampleIMG", GL_MAX_SAMPLES_IMG},
        {"GL_EXT_multisampled_render_to_texture", "glFramebufferTexture2DMultisampleEXT",
         "glRenderbufferStorageMultisampleEXT", GL_MAX_SAMPLES_EXT},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.extension);
        InjectExtensions((std::string(test.extension) + " GL_OES_depth_texture GL_OES_packed_depth_stencil").c_str());
        GraphicsCaps& caps = GetGraphicsCaps();
        GLESEntryPoints& entries = GetGLESEntryPointsGLES20();
        void* const attach = GetGLProcAddress(test.attach);
        void* const storage = GetGLProcAddress(test.storage);
        EXPECT_FALSE(caps.gles.hasAppleMSAA);
        if (attach == nullptr || storage == nullptr)
        {
            EXPECT_FALSE(caps.gles.hasMSAARenderToTexture) << "without its entry points the extension is not used";
            continue;
        }
        ASSERT_TRUE(caps.gles.hasMSAARenderToTexture);
        EXPECT_TRUE(caps.hasMultiSampleRT);
        EXPECT_EQ(caps.gles.maxSamplesEnum, test.maxSamplesEnum);
        EXPECT_EQ(reinterpret_cast<void*>(entries.FramebufferTexture2DMultisample), attach);
        EXPECT_EQ(reinterpret_cast<void*>(entries.RenderbufferStorageMultisample), storage);

        caps.gles.maxSamples = 4;
        entries.FramebufferTexture2DMultisample = &ExtensionCalls::AttachMultisample;
        entries.RenderbufferStorageMultisample = &ExtensionCalls::StorageMultisample;
        ExtensionCalls::calls.clear();
        const TextureID texture = device->CreateTextureID();
        RenderSurfaceHandle multisampled =
            device->CreateRenderColorSurface(texture, 8, 8, 8, 0, TextureDimension::Tex2D, 0, 0);
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 8, 8, 8, TextureDimension::Tex2D, 2, 0);
        RenderSurfaceHandle single = device->CreateRenderColorSurface(device->CreateTextureID(), 8, 8, 1, 0,
                                                                      TextureDimension::Tex2D, 0, 0);
        ASSERT_NE(multisampled, nullptr);
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(multisampled->samples, 4) << "clamped to the device's maximum";
        EXPECT_EQ(AsSurfaceGLES20(multisampled)->renderbuffer, 0u) << "rendered into the texture";
        EXPECT_NE(AsSurfaceGLES20(depth)->renderbuffer, 0u);
        EXPECT_EQ(ExtensionCalls::Count("storage multisample"), 1) << "the depth renderbuffer";

        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->SetRenderTargets(1, &multisampled, depth, 0, -1);
        device->BindTargetsIfNeeded();
        EXPECT_EQ(ExtensionCalls::Count("attach multisample 36064 3553 " + std::to_string(device->GetTextureNameGLES(texture)) +
                                        " 0 4"),
                  1);
        EXPECT_EQ(counting.CountOf("glFramebufferTexture2D(36160, 36064,"), 0);
        device->SetRenderTargets(1, &single, depth, 0, -1);
        device->BindTargetsIfNeeded();
        EXPECT_EQ(ExtensionCalls::Count("attach multisample"), 1) << "a single-sample surface attaches plainly";
        EXPECT_EQ(counting.CountOf("glFramebufferTexture2D(36160, 36064,"), 1);

        RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
        device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
        device->DestroyRenderSurface(multisampled);
        device->DestroyRenderSurface(depth);
        device->DestroyRenderSurface(single);
    }
}

// With the NV draw-buffers pair a set's colour attachments are listed for drawing, a surface
// without storage as GL_NONE; without the pair nothing is listed.
TEST_F(GLES20TextureTest, NVDrawBuffersListTheColourAttachmentsOfASet)
{
    struct Case
    {
        const char* extensions;
        bool listed;
    };
    const Case cases[] = {
        {"GL_NV_draw_buffers GL_NV_fbo_color_attachments", true},
        {"GL_NV_draw_buffers", false},
        {"", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.extensions);
        InjectExtensions((std::string(test.extensions) + " GL_OES_depth_texture GL_OES_packed_depth_stencil").c_str());
        GraphicsCaps& caps = GetGraphicsCaps();
        GLESEntryPoints& entries = GetGLESEntryPointsGLES20();
        if (test.listed && entries.DrawBuffers == nullptr)
            GTEST_SKIP() << "no glDrawBuffersNV entry point can be had";
        EXPECT_EQ(caps.gles.hasDrawBuffers, test.listed);
        EXPECT_EQ(caps.maxMRTs > 1, test.listed);
        ASSERT_TRUE(caps.supportsRenderTextureFormat[1]);
        entries.DrawBuffers = &ExtensionCalls::DrawBuffers;
        ExtensionCalls::calls.clear();

        RenderSurfaceHandle first = device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0,
                                                                     TextureDimension::Tex2D, 0, 0);
        RenderSurfaceHandle second = device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0,
                                                                      TextureDimension::Tex2D, 0, 0);
        RenderSurfaceHandle depthOnly = device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0,
                                                                         TextureDimension::Tex2D, 1, 0);
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 4, 4, 1, TextureDimension::Tex2D, 2, 0);
        RenderSurfaceHandle pair[2] = {first, second};
        RenderSurfaceHandle withoutStorage[2] = {first, depthOnly};
        device->SetRenderTargets(2, pair, depth, 0, -1);
        device->BindTargetsIfNeeded();
        EXPECT_EQ(GetRealGLESDispatch().CheckFramebufferStatus(GL_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        device->SetRenderTargets(2, withoutStorage, depth, 0, -1);
        device->BindTargetsIfNeeded();
        if (test.listed)
            EXPECT_EQ(ExtensionCalls::calls,
                      (std::vector<std::string>{"draw buffers 36064 36065", "draw buffers 36064 0"}));
        else
            EXPECT_TRUE(ExtensionCalls::calls.empty());

        RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
        device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
        for (RenderSurfaceHandle* surface : {&first, &second, &depthOnly, &depth})
            device->DestroyRenderSurface(*surface);
    }
}

// On a device that reads and writes sRGB, colour spaces 1 and 2 upload through the sRGB formats
// and an sRGB render texture is made with one, so what is rendered into it is stored encoded.
// Mesa lacks GL_EXT_sRGB: there the calls are checked, and the stored bytes only where a driver has it.
TEST_F(GLES20TextureTest, SRGBUploadsAndSurfacesUseTheSRGBFormats)
{
    InjectExtensions("GL_EXT_sRGB GL_NV_sRGB_formats GL_OES_depth_texture GL_OES_packed_depth_stencil");
    ASSERT_TRUE(GetGraphicsCaps().hasSRGBReadWrite);
    struct Case
    {
        int format;
        int colorSpace;
        int bytesPerPixel;
        GLenum glFormat;
    };
    const Case cases[] = {
        {4, 1, 4, GL_SRGB_ALPHA_EXT}, {4, 2, 4, GL_SRGB_ALPHA_EXT}, {3, 1, 3, GL_SRGB_EXT},
        {4, 0, 4, GL_RGBA},           {3, 0, 3, GL_RGB},
    };
    for (const Case& test : cases)
    {
        std::vector<uint8_t> pixels(4 * test.bytesPerPixel, 128);
        const TextureID texture = device->CreateTextureID();
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), static_cast<int>(pixels.size()), 2,
                                2, test.format, 1, 0, 0, test.colorSpace);
        const std::string format = std::to_string(test.glFormat);
        EXPECT_EQ(counting.CountOf("glTexImage2D(3553, 0, " + format + ", 2, 2, 0, " + format + ", 5121"), 1)
            << "format " << test.format << ", colour space " << test.colorSpace;
        device->DeleteTexture(texture);
    }

    const TextureID texture = device->CreateTextureID();
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    RenderSurfaceHandle color =
        device->CreateRenderColorSurface(texture, 4, 4, 1, 0, TextureDimension::Tex2D, 0, kSurfaceSRGB);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(counting.CountOf("glTexImage2D(3553, 0, 35906, 4, 4, 0, 35906, 5121, null)"), 1);
    device->SetRenderTargets(1, &color, nullptr, 0, -1);
    // 0.2158 linear is stored as 128 in sRGB.
    ClearTo(0.2158f, 0.2158f, 0.2158f, 0.5f);
    const GLESDispatch& gl = GetRealGLESDispatch();
    const std::string driverExtensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
    if (driverExtensions.find("GL_EXT_sRGB ") != std::string::npos)
    {
        EXPECT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        uint8_t stored[4] = {};
        gl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, stored);
        EXPECT_NEAR(stored[0], 128, 1);
        EXPECT_NEAR(stored[3], 128, 1) << "alpha is never encoded";
    }
    // Mesa refuses the unsized sRGB formats it does not advertise; its errors stay here.
    while (gl.GetError() != GL_NO_ERROR)
    {
    }
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(color);
}
} // namespace
