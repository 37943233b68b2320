#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Renderers/SpriteFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace sprite_drawn_frame_tests
{
constexpr int kWidth = 64;
constexpr int kHeight = 64;

// Twelve tinted sprites cut from one checkered texture go through one batch; a line and a
// trail whose object moved along a scripted path over six frames are drawn as camera-facing
// strips; all with a fixed view and projection on the device, read back and compared.
TEST_F(SpriteRendererTest, BatchedSpritesALineAndATrailMatchTheGoldenFrame)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    if (!HasCameraRegistry())
        CreateCameraRegistry();
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    time->ResetTime();
    SetGlobalManager(kTimeManagerSlot, time);

    ShaderLabTextureEnvironment stage{};
    stage.textureNameID = stage.colorVectorNameID = -1;
    stage.textureDimension = 2;
    stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
    TextureCombinersHandle* textured = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
    TextureCombinersHandle* plain = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
    ASSERT_NE(textured, nullptr);
    {
        // An 8 x 8 checker of light and dark grey, point sampled.
        Texture2D* texture = MakeTexture(8, 8);
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const uint8_t value = ((x / 2 + y / 2) & 1) != 0 ? 255 : 110;
                uint8_t* pixel = pixels + 4 * (y * 8 + x);
                pixel[0] = pixel[1] = pixel[2] = value;
                pixel[3] = 255;
            }
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        texture->Apply(false, false);

        // A 2 x 2 unit sprite over the whole texture (4 pixels per unit): its coordinates come
        // from its mapping when it awakes.
        Sprite* sprite = MakeSprite(texture);
        SpriteRenderData& data = sprite->GetRenderDataForWriting();
        for (SpriteVertex& vertex : data.vertices)
            vertex.pos = vertex.pos * 2.0f;
        data.settingsRaw = SpriteRenderData::kGenerateUVsBit;
        data.uvTransform = Vector4f(4, 4, 4, 4);
        sprite->Awaken(AwakeMode::LoadedOnDemand);
        ASSERT_FALSE(data.uvsDirty);

        const ColorRGBAf tints[4] = {{1, 0.4f, 0.3f, 1}, {0.4f, 1, 0.5f, 1}, {0.5f, 0.6f, 1, 1}, {1, 1, 1, 1}};
        std::vector<BatchInstance> entries;
        for (int i = 0; i < 12; ++i)
        {
            SpriteRenderer* renderer = MakeSpriteObject(sprite);
            renderer->SetColor(tints[i % 4]);
            BatchInstance entry{};
            entry.world.SetTranslate(Vector3f(2.0f + 3.0f * float(i % 6), 15.0f + 3.0f * float(i / 6), 0));
            entry.renderer = renderer;
            entries.push_back(entry);
        }

        // The camera looks down +z from in front of the scene.
        GameObject* cameraObject = Make<GameObject>();
        Transform* cameraTransform = Make<Transform>();
        Camera* camera = Make<Camera>();
        cameraTransform->SetLocalPosition(Vector3f(10, 10, -10));
        cameraObject->AddComponentEntry(cameraTransform);
        cameraObject->AddComponentEntry(camera);
        GetCameraRegistry().SetCurrentCamera(camera);

        LineRenderer* line = MakeRendererObject<LineRenderer>();
        line->SetPositions({{1, 2, 0}, {6, 9, 0}, {11, 3, 0}, {19, 8, 0}});
        line->SetWidths(1.5f, 0.5f);
        line->SetColors(ColorRGBAf(1, 0.9f, 0.2f, 1), ColorRGBAf(0.9f, 0.2f, 0.9f, 1));

        // The trail's object moves along a curve, one step a frame.
        TrailRenderer* trail = MakeRendererObject<TrailRenderer>(Vector3f(2, 11, 0));
        trail->SetWidths(1.6f, 0.2f);
        trail->SetTime(10.0f);
        trail->SetMinVertexDistance(0.1f);
        TrailGradient colors;
        colors.keys[0] = ColorRGBA(80, 220, 255, 255);
        colors.keys[1] = ColorRGBA(60, 160, 255, 255);
        colors.keys[2] = ColorRGBA(60, 90, 230, 255);
        colors.keys[3] = ColorRGBA(70, 50, 160, 255);
        colors.keys[4] = ColorRGBA(40, 30, 80, 255);
        trail->SetColors(colors);
        Transform* mover = trail->GetGameObject()->GetTransform();
        for (int frame = 0; frame <= 6; ++frame)
        {
            const float x = 2.0f + 2.5f * float(frame);
            mover->SetPosition(Vector3f(x, 11.0f + 1.5f * std::sin(float(frame) * 0.9f), 0));
            time->SetTime(0.1 * frame);
            Renderer::RunQueuedUpdates();
        }
        ASSERT_EQ(trail->GetPoints().size(), 7u);

        device->BeginFrame();
        device->GetFrameStats().ResetFrame();
        const float background[4] = {0.08f, 0.08f, 0.12f, 1.0f};
        device->Clear(3, background, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        Matrix4x4f projection;
        projection.SetOrtho(0, 20, 0, 20, -100, 100);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f());
        ShaderChannelMap channels;
        for (int channel : {0, 2, 3})
            channels.Bind(channel, StandardInputForChannel(channel));
        MaterialPass pass;
        pass.flags = 1;
        pass.channels = &channels;
        const float noColors[4] = {0, 0, 0, 0};

        TextureBinding binding{};
        binding.textureID = texture->GetTextureID();
        binding.flags = 2 | 0x100;
        std::memcpy(binding.matrix, Matrix4x4f().m_Data, sizeof(binding.matrix));
        device->SetTextures(textured, &binding, noColors);
        SpriteRenderer::RenderBatch(entries.data(), entries.size(), pass);
        const GfxDeviceStats& stats = device->GetFrameStats();
        EXPECT_EQ(stats.batches, 1);
        EXPECT_EQ(stats.batchedDrawCalls, 12);

        if (plain != nullptr)
            device->SetTextures(plain, nullptr, noColors);
        ShaderChannelMap stripChannels;
        for (int channel : {0, 2})
            stripChannels.Bind(channel, StandardInputForChannel(channel));
        line->Render(0, stripChannels);
        trail->Render(0, stripChannels);
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame((std::filesystem::path(KESTO_RENDERERS_GOLDEN) / "sprites_line_trail.png").string(),
                                 kWidth, kHeight, frame);
        GetCameraRegistry().SetCurrentCamera(nullptr);
        m_Made.DeleteAll();
    }
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(time);
    device->DeleteTextureCombiners(textured);
    if (plain != nullptr)
        device->DeleteTextureCombiners(plain);
    DestroyPlainDeviceGLES20(device);
}
} // namespace sprite_drawn_frame_tests
