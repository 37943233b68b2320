#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Renderers/GameObjectBounds.h"
#include "Runtime/Renderers/SpriteRendererAnimationBinding.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Renderers/SpriteFixtures.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sprite_renderer_tests
{
ShaderChannelMap PositionColorUV()
{
    ShaderChannelMap channels;
    for (int channel : {0, 2, 3})
        channels.Bind(channel, StandardInputForChannel(channel));
    return channels;
}

TEST_F(SpriteRendererTest, TextureIDAndTexelSizeOfTheSpritesTextureGoIntoTheBlock)
{
    CurrentSpriteDevice current;
    Texture2D* texture = MakeTexture(64, 32);
    SpriteRenderer* renderer = MakeSpriteObject(MakeSprite(texture));
    const int32_t mainTex = FastPropertyName::FromString("_MainTex");
    const int32_t texelSize = FastPropertyName::FromString("_MainTex_TexelSize");

    const ShaderPropertyBlock* block = renderer->GetTextureProperties();
    ASSERT_NE(block, nullptr);
    TextureID bound = 0;
    ASSERT_TRUE(block->GetTexture(mainTex, bound));
    EXPECT_NE(bound, 0u);
    EXPECT_EQ(bound, texture->GetUnscaledTextureID());
    const float* vector = block->FindVector(texelSize);
    ASSERT_NE(vector, nullptr);
    EXPECT_FLOAT_EQ(vector[0], 1.0f / 64);
    EXPECT_FLOAT_EQ(vector[1], 1.0f / 32);
    EXPECT_EQ(vector[2], 64.0f);
    EXPECT_EQ(vector[3], 32.0f);
    const uint32_t texturedHash = renderer->GetCustomPropertiesHash();
    EXPECT_NE(texturedHash, 0u);

    // Setting the same sprite again marks nothing.
    renderer->GetWorldAABB();
    renderer->ClearDirtyFlags();
    renderer->SetSprite(renderer->GetSprite().GetInstanceID());
    EXPECT_FALSE(renderer->IsBoundsDirty());

    // A sprite without a texture: texture 0 and zeros, and a hash that tells it apart.
    renderer->SetSprite(MakeSprite(nullptr)->GetInstanceID());
    EXPECT_TRUE(renderer->IsBoundsDirty());
    ASSERT_TRUE(block->GetTexture(mainTex, bound));
    EXPECT_EQ(bound, 0u);
    vector = block->FindVector(texelSize);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vector[i], 0.0f);
    EXPECT_NE(renderer->GetCustomPropertiesHash(), texturedHash);

    // An unresolvable sprite changes nothing.
    renderer->SetSprite(987654);
    ASSERT_TRUE(block->GetTexture(mainTex, bound));
    EXPECT_EQ(bound, 0u);
}

TEST_F(SpriteRendererTest, TheDrawingColourIsLinearInALinearProjectAndClamped)
{
    struct Case
    {
        int colorSpace;
        ColorRGBAf color;
        ColorRGBA drawn;
    };
    const Case cases[] = {
        {0, ColorRGBAf(0.2f, 1.0f, 0.0f, 0.5f), ColorRGBA(51, 255, 0, 128)},
        // 0.2 is about 0.0331 linear; alpha stays.
        {1, ColorRGBAf(0.2f, 0.5f, 0.04f, 0.5f), ColorRGBA(8, 55, 1, 128)},
        // Above 1 and below 0 clamp after the conversion.
        {1, ColorRGBAf(1.5f, -0.5f, 1.0f, 2.0f), ColorRGBA(255, 0, 255, 255)},
    };
    EXPECT_FLOAT_EQ(SpriteGammaToLinear(2.0f), std::pow(2.0f, 2.4f));
    EXPECT_NEAR(SpriteGammaToLinear(0.2f), 0.0331f, 1e-4f);

    SpriteRenderer* renderer = MakeSpriteObject(MakeSprite(nullptr));
    PlayerSettings* settings = static_cast<PlayerSettings*>(
        ClassRegistry::CreateObject(PlayerSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    SetGlobalManager(kPlayerSettingsSlot, settings);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool savedSRGB = caps.hasSRGBReadWrite;
    caps.hasSRGBReadWrite = true;
    for (const Case& c : cases)
    {
        settings->m_ActiveColorSpace = c.colorSpace;
        renderer->SetColor(c.color);
        EXPECT_EQ(ColorRGBA::FromPacked(renderer->GetDrawingColor()), c.drawn) << "colour space " << c.colorSpace;
    }
    caps.hasSRGBReadWrite = savedSRGB;
    DeleteObject(settings);
}

// One sprite drawn by itself: its vertices as they are with the colour, its indices unchanged.
TEST_F(SpriteRendererTest, RenderStreamsTheSpriteIntoTheDynamicBuffer)
{
    CurrentSpriteDevice current;
    BlockRecordingVBO& vbo = current.device.vbo;
    SpriteRenderer* renderer = MakeSpriteObject(MakeSprite(nullptr));
    renderer->SetColor(ColorRGBAf(1, 0, 0, 1));
    const ShaderChannelMap channels = PositionColorUV();
    renderer->Render(0, channels);
    ASSERT_EQ(vbo.closed.size(), 1u);
    const ClosedBlock& block = vbo.closed[0];
    EXPECT_TRUE(block.drawn);
    EXPECT_EQ(block.channelMask, 13u);
    EXPECT_EQ(block.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(block.vertexCount, 4u);
    const StripVertex corner = StripVertexAt(block, 2);
    EXPECT_EQ(corner.position, Vector3f(0.5f, 0.5f, 0));
    EXPECT_EQ(corner.color, ColorRGBA(255, 0, 0, 255));
    EXPECT_EQ(corner.uv, Vector2f(1, 1));
    ASSERT_EQ(current.device.propertyCalls.size(), 1u);

    // No sprite, a sprite without indices, and a refused reservation draw nothing, silently.
    ConsoleCapture console;
    renderer->SetSprite(0);
    renderer->Render(0, channels);
    renderer->SetSprite(MakeSprite(nullptr, 0)->GetInstanceID());
    renderer->Render(0, channels);
    renderer->SetSprite(MakeSprite(nullptr)->GetInstanceID());
    vbo.refuse = true;
    renderer->Render(0, channels);
    EXPECT_EQ(vbo.draws, 1);
    EXPECT_TRUE(console.Prints().empty());
}

// Groups close before the sprite that would pass 2048 indices; a larger sprite goes alone;
// unresolvable sprites are skipped.
TEST_F(SpriteRendererTest, RenderBatchCutsGroupsAt2048Indices)
{
    struct Case
    {
        const char* name;
        std::vector<int> indexCounts; // -1: a renderer whose sprite does not resolve
        std::vector<uint32_t> groups;
    };
    const Case cases[] = {
        {"exactly 2048 stays", {1024, 1024, 1}, {2048, 1}},
        {"2049 starts anew", {1024, 1025}, {1024, 1025}},
        {"a larger sprite alone", {6, 3000, 6}, {6, 3000, 6}},
        {"unresolved skipped", {-1, 6, -1, 6}, {12}},
        {"only unresolved", {-1, -1}, {}},
    };
    CurrentSpriteDevice current;
    const ShaderChannelMap channels = PositionColorUV();
    MaterialPass pass;
    pass.flags = 1;
    pass.channels = &channels;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<BatchInstance> entries;
        for (int count : c.indexCounts)
        {
            BatchInstance entry{};
            entry.renderer = MakeSpriteObject(count < 0 ? nullptr : MakeSprite(nullptr, static_cast<uint32_t>(count)));
            entries.push_back(entry);
        }
        current.device.vbo.closed.clear();
        SpriteRenderer::RenderBatch(entries.data(), entries.size(), pass);
        std::vector<uint32_t> groups;
        for (const ClosedBlock& block : current.device.vbo.closed)
        {
            EXPECT_TRUE(block.drawn);
            groups.push_back(block.indexCount);
        }
        EXPECT_EQ(groups, c.groups);
    }
}

// Each sprite's vertices are moved by its entry's matrix and tinted with its own colour, its
// indices shifted past the vertices before it; the group draws with its first renderer's
// values.
TEST_F(SpriteRendererTest, RenderBatchTransformsTintsAndUsesTheFirstRenderersProperties)
{
    CurrentSpriteDevice current;
    Texture2D* first = MakeTexture(16, 16);
    Texture2D* second = MakeTexture(32, 32);
    SpriteRenderer* a = MakeSpriteObject(MakeSprite(first));
    SpriteRenderer* b = MakeSpriteObject(MakeSprite(second));
    a->SetColor(ColorRGBAf(0, 1, 0, 1));
    b->SetColor(ColorRGBAf(0, 0, 1, 1));
    BatchInstance entries[2] = {};
    entries[0].renderer = a;
    entries[0].world.SetTranslate(Vector3f(10, 0, 0));
    entries[1].renderer = b;
    entries[1].world.SetTranslate(Vector3f(0, 20, 0));
    const ShaderChannelMap channels = PositionColorUV();
    MaterialPass pass;
    pass.channels = &channels;
    SpriteRenderer::RenderBatch(entries, 2, pass);

    ASSERT_EQ(current.device.vbo.closed.size(), 1u);
    const ClosedBlock& block = current.device.vbo.closed[0];
    EXPECT_EQ(block.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(StripVertexAt(block, 0).position, Vector3f(9.5f, -0.5f, 0));
    EXPECT_EQ(StripVertexAt(block, 0).color, ColorRGBA(0, 255, 0, 255));
    EXPECT_EQ(StripVertexAt(block, 6).position, Vector3f(0.5f, 20.5f, 0));
    EXPECT_EQ(StripVertexAt(block, 6).color, ColorRGBA(0, 0, 255, 255));
    // The batch's own world matrix is the identity.
    EXPECT_TRUE(SameMatrix(current.device.world, Matrix4x4f()));
    // The first renderer's texel size (its texture goes on the material the pass applies).
    ASSERT_EQ(current.device.propertyCalls.size(), 1u);
    ASSERT_FALSE(current.device.propertyCalls[0].empty());
    EXPECT_EQ(current.device.propertyCalls[0][0], 1.0f / 16.0f);
    // Both sprites were read under the batch's fence.
    EXPECT_TRUE(a->GetResolvedSprite()->IsFencePending());
    EXPECT_TRUE(b->GetResolvedSprite()->IsFencePending());
}

TEST_F(SpriteRendererTest, BoundsAreTheSpritesBoxThroughTheFullMatrix)
{
    Sprite* sprite = MakeSprite(nullptr);
    sprite->SetRect(Rectf(0, 0, 64, 32));
    sprite->SetOffset(Vector2f(0, 8));
    sprite->SetPixelsToUnits(32);
    SpriteRenderer* renderer = MakeSpriteObject(sprite, Vector3f(5, 0, 0), Vector3f(2, 3, 1));
    const AABB world = renderer->GetWorldAABB();
    EXPECT_EQ(renderer->GetLocalAABB().m_Center, Vector3f(0, -0.25f, 0));
    EXPECT_EQ(world.m_Center, Vector3f(5, -0.75f, 0));
    EXPECT_EQ(world.m_Extent, Vector3f(2, 1.5f, 0.1f));
    EXPECT_EQ(renderer->GetTransformType() & kScaleKindMask, kNonUniformScaleTransform);
    EXPECT_EQ(renderer->GetInverseScale(), 1.0f);

    // Switched off, the game object is still sized by its sprite, through its matrix.
    renderer->SetVisibilitySwitch(false);
    AABB box;
    ASSERT_TRUE(GetGameObjectWorldAABB(*renderer->GetGameObject(), box));
    EXPECT_EQ(box.m_Center, Vector3f(5, -0.75f, 0));
    EXPECT_EQ(box.m_Extent, Vector3f(2, 1.5f, 0.1f));
    renderer->SetVisibilitySwitch(true);

    renderer->SetSprite(0);
    EXPECT_EQ(renderer->GetWorldAABB().m_Extent, Vector3f(0, 0, 0));
    renderer->SetVisibilitySwitch(false);
    EXPECT_FALSE(GetGameObjectWorldAABB(*renderer->GetGameObject(), box));
}

TEST_F(SpriteRendererTest, RoundTripsItsSpriteAndColour)
{
    SpriteRenderer* written = Make<SpriteRenderer>();
    written->SetSprite(-5);
    written->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    const std::vector<uint8_t> bytes = WriteObjectBytes(*written);
    SpriteRenderer* read = Make<SpriteRenderer>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetSprite().GetInstanceID(), -5);
    EXPECT_EQ(read->GetColor(), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
}

// The end of graphics initialisation finds "Sprites-Default.mat" in the default resources;
// renderers made from code then hold it in their one slot, and hold nothing without it.
TEST_F(SpriteRendererTest, RenderersMadeFromCodeHoldTheDefaultSpriteMaterial)
{
    SpriteRenderer::FindDefaultSpriteMaterial();
    SpriteRenderer* without = Make<SpriteRenderer>();
    without->SmartReset();
    ASSERT_EQ(without->GetMaterialCount(), 1);
    EXPECT_TRUE(without->GetMaterial(0).IsNull());

    TemporaryDirectory application;
    std::filesystem::create_directories(application / "Data");
    const std::filesystem::path file = application / "Data/kesto default resources";
    ASSERT_TRUE(WriteDefaultResourcesFile(file));
    GetPersistentManager().SetPathRemap("library/kesto default resources", file);
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    table.Initialize();
    SpriteRenderer::InitializeClass();
    GetGlobalCallbacks()[GlobalCallbacks::kDidInitializeGraphics].Invoke();

    Material* material = SpriteRenderer::GetDefaultSpriteMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetName(), "Sprites-Default.mat");
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_EQ(material->GetShader()->GetName(), "Sprites-Default.shader");
    SpriteRenderer* with = Make<SpriteRenderer>();
    with->SmartReset();
    ASSERT_EQ(with->GetMaterialCount(), 1);
    EXPECT_EQ(with->GetMaterial(0).GetInstanceID(), material->GetInstanceID());

    {
        ObjectRegistryAutoLock lock;
        for (const BuiltinResourceEntry& entry : table.GetEntries())
            if (Object* object = FindObjectByInstanceIDLocked(entry.instanceID))
                DeleteObjectLocked(object);
    }
    table.Clear();
    SpriteRenderer::CleanupClass();
    EXPECT_EQ(SpriteRenderer::GetDefaultSpriteMaterial(), nullptr);
}

TEST_F(SpriteRendererTest, TheAnimationBindingSwapsSpritesThroughMSprite)
{
    SpriteRenderer::InitializeClass();
    const SpriteRendererAnimationBinding* binding = GetSpriteRendererAnimationBinding();
    ASSERT_NE(binding, nullptr);
    uint32_t attribute = 7;
    EXPECT_TRUE(binding->ParseAttribute("m_Sprite", true, attribute));
    EXPECT_EQ(attribute, 0u);
    for (const auto& [path, reference] : {std::pair{"m_Sprite", false}, {"m_Color", true}, {"", true}})
        EXPECT_FALSE(binding->ParseAttribute(path, reference, attribute)) << path << " " << reference;
    uint32_t bound = 99;
    EXPECT_EQ(binding->Bind(0, bound), Sprite::kClassID);
    EXPECT_EQ(bound, 0u);

    Sprite* sprite = MakeSprite(nullptr);
    SpriteRenderer* renderer = MakeSpriteObject(nullptr);
    binding->SetPPtrValue(*renderer, sprite->GetInstanceID());
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    EXPECT_EQ(binding->GetPPtrValue(*renderer), sprite->GetInstanceID());
    EXPECT_EQ(binding->GetFloat(*renderer), 0.0f);
    EXPECT_TRUE(binding->PropertyPathToAttribute().empty());
    SpriteRenderer::CleanupClass();
    EXPECT_EQ(GetSpriteRendererAnimationBinding(), nullptr);
}
} // namespace sprite_renderer_tests
