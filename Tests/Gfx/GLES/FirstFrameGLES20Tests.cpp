#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Kits/Host/HostFolders.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace FirstFrameTest
{
namespace
{
// The surface size every OpenGL ES test of this program shares.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::string GoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "first_frame.png").string();
}

// A unit cube turned to show three faces: 24 vertices (position, normal, uv), 36 indices.
struct Cube
{
    std::vector<float> vertices; // 8 floats a vertex
    std::vector<uint16_t> indices;

    Cube()
    {
        const float faces[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        const float yaw = 0.6f, pitch = 0.5f;
        const auto turn = [&](const float in[3], float out[3]) {
            const float x = std::cos(yaw) * in[0] + std::sin(yaw) * in[2];
            const float z = -std::sin(yaw) * in[0] + std::cos(yaw) * in[2];
            out[0] = x;
            out[1] = std::cos(pitch) * in[1] - std::sin(pitch) * z;
            out[2] = std::sin(pitch) * in[1] + std::cos(pitch) * z;
        };
        for (const auto& n : faces)
        {
            // Two axes across the face.
            const float u[3] = {n[1] + n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
            const float v[3] = {n[1] * 0 + (n[2] != 0 ? 0.0f : 0.0f), n[2] != 0 ? 1.0f : 0.0f,
                                n[2] == 0 ? 1.0f : 0.0f};
            const auto base = static_cast<uint16_t>(vertices.size() / 8);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners)
            {
                float p[3], position[3], normal[3];
                for (int i = 0; i < 3; ++i)
                    p[i] = 0.35f * (n[i] + c[0] * u[i] + c[1] * v[i]);
                turn(p, position);
                turn(n, normal);
                position[2] *= -0.5f;
                normal[2] *= -1.0f;
                vertices.insert(vertices.end(), {position[0], position[1], position[2], normal[0], normal[1],
                                                 normal[2], (c[0] + 1) / 2, (c[1] + 1) / 2});
            }
            indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                           base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
        }
    }
};
} // namespace

// Draws the first frame on a device the factory makes, and compares it with the golden frame.
void DrawFirstFrame(GfxDevice* (*factory)())
{
    ConsoleCapture quiet;
    auto* device = static_cast<GfxDeviceGLES20*>(factory());
    ASSERT_NE(device, nullptr);
    SetCurrentGfxDevice(device);
    const Matrix4x4f identity;
    device->SetProjectionMatrix(identity);
    device->SetViewMatrix(identity);
    device->DisableFog();
    GfxBlendState blend;
    device->SetBlendState(device->CreateBlendState(blend), 0.0f);
    device->SetRasterState(device->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    device->SetDepthState(device->CreateDepthState(GfxDepthState{}));

    // The mesh buffer of the cube.
    Cube cube;
    VBO* vbo = device->CreateVBO();
    VertexBufferData data;
    data.channels[0] = ChannelInfo{0, 0, 0, 3};
    data.channels[1] = ChannelInfo{0, 12, 0, 3};
    data.channels[3] = ChannelInfo{0, 24, 0, 2};
    data.streams[0] = StreamInfo{0b1011, 0, 32};
    data.buffer = reinterpret_cast<const uint8_t*>(cube.vertices.data());
    data.bufferSize = static_cast<uint32_t>(cube.vertices.size() * sizeof(float));
    data.vertexCount = 24;
    vbo->UploadVertices(data);
    vbo->UploadIndices(cube.indices.data(), 36);

    // An RGBA32 checker texture through the device's own upload, sampled without filtering.
    const uint8_t checker[16] = {255, 255, 255, 255, 255, 200, 80, 255, 255, 200, 80, 255, 255, 255, 255, 255};
    const TextureID texture = device->CreateTextureID();
    constexpr int kFormatRGBA32 = 4;
    device->UploadTexture2D(texture, TextureDimension::Tex2D, checker, sizeof(checker), 2, 2, kFormatRGBA32, 1, 0, 0, 0);
    device->SetTextureParams(texture, TextureDimension::Tex2D, 0, 1, 1, false, 0);

    device->BeginFrame();
    device->GetFrameStats().ResetFrame();
    const float background[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    device->Clear(3, background, 1.0f, 0);

    // A fixed-function pass: the texture times the light of one directional light.
    ShaderLabTextureEnvironment stage{};
    stage.textureNameID = stage.colorVectorNameID = -1;
    stage.textureDimension = 2;
    stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, &stage, nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    TextureBinding binding{};
    binding.textureID = texture;
    binding.flags = 2 | 0x100;
    std::memcpy(binding.matrix, identity.m_Data, sizeof(binding.matrix));
    const float noColors[4] = {0, 0, 0, 0};
    device->SetTextures(combiners, &binding, noColors);
    device->SetFFLighting(true, false, 0);
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    device->SetMaterial(ambient, white, black, black, 0.0f);
    device->SetAmbient(ambient);
    GfxVertexLight light;
    light.type = LightType::Directional;
    light.position[0] = 0.3f;
    light.position[1] = -0.5f;
    light.position[2] = 1.0f;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    device->SetLight(0, light);
    device->DisableLights(1);
    ShaderChannelMap map;
    map.Bind(0, 1);
    map.Bind(1, 3);
    map.Bind(3, 5);
    vbo->DrawIndexRange(map, 0, 36, GfxPrimitiveType::Triangles, 0, 24);

    // An unlit, untextured immediate-mode quad with vertex colours in a corner.
    device->SetFFLighting(false, false, 0);
    TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
    if (none != nullptr)
        device->SetTextures(none, nullptr, noColors);
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    const float corners[4][2] = {{-0.95f, -0.95f}, {-0.45f, -0.95f}, {-0.45f, -0.45f}, {-0.95f, -0.45f}};
    const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int v = 0; v < 4; ++v)
    {
        device->ImmediateColor(colors[v][0], colors[v][1], colors[v][2], 1.0f);
        device->ImmediateVertex(corners[v][0], corners[v][1], -0.9f);
    }
    device->ImmediateEnd();
    device->EndFrame();

    const GfxDeviceStats& stats = device->GetFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 14);
    EXPECT_EQ(stats.vertexCount, 28);

    std::vector<uint8_t> frame(4 * kWidth * kHeight);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
    device->PresentFrame();

    ExpectMatchesGoldenFrame(GoldenPath(), kWidth, kHeight, frame);

    device->DeleteTextureCombiners(combiners);
    if (none != nullptr)
        device->DeleteTextureCombiners(none);
    device->DeleteTexture(texture);
    device->DeleteVBO(vbo);
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}

TEST(GLES20FirstFrame, ACubeAndAnImmediateQuadMatchTheGoldenFrame)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    SetSelectedRenderingAPI(2);
    RegisterGfxDeviceGLES20();
    DrawFirstFrame(CreateGfxDeviceGLES20);
}

// The same frame through the 3.0 device the player picks on an OpenGL ES 3 context.
TEST(GLES30FirstFrame, ACubeAndAnImmediateQuadMatchTheSameGoldenFrame)
{
    ReleaseHostSurfaceGLES();
    TemporaryDirectory dataFolder;
    SetHostUserDataFolder(dataFolder.Path());
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    if (SelectRenderingAPIGLES() != 3)
        GTEST_SKIP() << "no OpenGL ES 3 context";
    RegisterGfxDeviceGLES30();
    const GraphicsCaps saved = GetGraphicsCaps();
    DrawFirstFrame(CreateGfxDeviceGLES30);
    GetGraphicsCaps() = saved;
    ResetGLExtensionStringCache();
    ReleaseHostSurfaceGLES();
    SetSelectedRenderingAPI(2);
    SetHostUserDataFolder("");
}
} // namespace FirstFrameTest
