#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/Sprite.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sprite_tests
{
struct SpriteDeleter
{
    void operator()(Sprite* sprite) const { DeleteObject(sprite); }
};
using SpritePointer = std::unique_ptr<Sprite, SpriteDeleter>;

SpritePointer NewSprite(const char* name = "Sprite")
{
    auto* sprite = static_cast<Sprite*>(
        ClassRegistry::CreateObject(Sprite::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    sprite->SetName(name);
    return SpritePointer(sprite);
}

// A quad of the given size in local units over (0, 0) .. (w, h), two triangles.
void GiveQuad(Sprite& sprite, float width, float height)
{
    SpriteRenderData& data = sprite.GetRenderDataForWriting();
    data.vertices = {{{0, 0, 0}, {}}, {{width, 0, 0}, {}}, {{width, height, 0}, {}}, {{0, height, 0}, {}}};
    data.indices = {0, 1, 2, 0, 2, 3};
}

TEST(Sprite, RoundTripsEveryStoredFieldWithTwelveBytesPerVertex)
{
    SpritePointer written = NewSprite("Round Trip");
    written->SetRect(Rectf(3, 4, 64, 32));
    written->SetOffset(Vector2f(1.5f, -2));
    written->SetBorder(Vector4f(1, 2, 3, 4));
    written->SetPixelsToUnits(32);
    written->SetExtrude(2);
    GiveQuad(*written, 2, 1);
    SpriteRenderData& data = written->GetRenderDataForWriting();
    data.indices.push_back(1); // seven indices: the stream pads after them
    data.vertices[1].uv = Vector2f(0.5f, 0.5f); // never stored
    data.texture = PPtr<Texture2D>(-77);
    data.textureRect = Rectf(5, 6, 7, 8);
    data.textureRectOffset = Vector2f(9, 10);
    data.settingsRaw = 0x81;
    data.uvTransform = Vector4f(32, 16, 32, 8);

    const std::vector<uint8_t> bytes = WriteObjectBytes(*written);
    // Name "Round Trip" (4 + 10, padded to 16), rect 16, offset 8, border 16, 4, 4, reference 8,
    // 4 + 4 x 12 vertex bytes, 4 + 7 x 2 index bytes padded to 20, rect 16, offset 8, 4, 16.
    EXPECT_EQ(bytes.size(), 16u + 16 + 8 + 16 + 4 + 4 + 8 + 52 + 20 + 16 + 8 + 4 + 16);

    SpritePointer read = NewSprite("");
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetName(), "Round Trip");
    EXPECT_EQ(read->GetRect(), Rectf(3, 4, 64, 32));
    EXPECT_EQ(read->GetOffset(), Vector2f(1.5f, -2));
    EXPECT_EQ(read->GetBorder(), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(read->GetPixelsToUnits(), 32);
    EXPECT_EQ(read->GetExtrude(), 2u);
    const SpriteRenderData& back = read->GetRenderData();
    ASSERT_EQ(back.vertices.size(), 4u);
    EXPECT_EQ(back.vertices[2].pos, Vector3f(2, 1, 0));
    EXPECT_EQ(back.vertices[1].uv, Vector2f(0, 0));
    EXPECT_EQ(back.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 1}));
    EXPECT_EQ(back.texture.GetInstanceID(), -77);
    EXPECT_EQ(back.textureRect, Rectf(5, 6, 7, 8));
    EXPECT_EQ(back.textureRectOffset, Vector2f(9, 10));
    EXPECT_EQ(back.settingsRaw, 0x81u);
    EXPECT_EQ(back.uvTransform, Vector4f(32, 16, 32, 8));
    EXPECT_TRUE(back.uvsDirty);
    EXPECT_FALSE(back.IsTextureRectValid());
    EXPECT_EQ(WriteObjectBytes(*read), bytes);
}

TEST(Sprite, IndicesPastTheVerticesAreDrawnAsEmptyWithOneErrorNamingTheSprite)
{
    SpritePointer written = NewSprite("Broken Mesh");
    GiveQuad(*written, 1, 1);
    written->GetRenderDataForWriting().indices[4] = 9;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*written);

    ConsoleCapture console;
    SpritePointer read = NewSprite("");
    ReadObjectBytes(*read, bytes);
    EXPECT_EQ(read->GetRenderData().GetIndexCount(), 0u);
    EXPECT_EQ(read->GetRenderData().indices.size(), 6u);
    EXPECT_TRUE(console.Contains("Sprite 'Broken Mesh' has indices past its 4 vertices"));
    EXPECT_EQ(console.Prints().size(), 1u);

    GiveQuad(*written, 1, 1);
    SpritePointer sound = NewSprite("");
    ReadObjectBytes(*sound, WriteObjectBytes(*written));
    EXPECT_EQ(sound->GetRenderData().GetIndexCount(), 6u);
}

TEST(Sprite, TextureCoordinatesAreGeneratedAtAwakeOnceTheTextureResolves)
{
    ScopedTextureCaps caps(2, false);
    SpritePointer sprite = NewSprite();
    GiveQuad(*sprite, 2, 1);
    SpriteRenderData& data = sprite->GetRenderDataForWriting();
    data.settingsRaw = SpriteRenderData::kGenerateUVsBit;
    data.uvTransform = Vector4f(32, 16, 32, 8); // 32 pixels per unit, from pixel (16, 8)
    data.texture = PPtr<Texture2D>(123456); // nothing there yet

    sprite->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_TRUE(data.uvsDirty);
    EXPECT_EQ(data.vertices[2].uv, Vector2f(0, 0));

    Texture2DPointer texture = NewTexture2D();
    ASSERT_TRUE(texture->InitTexture(128, 64, kTexFormatRGBA32, 0, 1, 0));
    data.texture = PPtr<Texture2D>(texture.get());
    sprite->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_FALSE(data.uvsDirty);
    EXPECT_FLOAT_EQ(data.vertices[0].uv.x, 16.0f / 128);
    EXPECT_FLOAT_EQ(data.vertices[0].uv.y, 8.0f / 64);
    EXPECT_FLOAT_EQ(data.vertices[2].uv.x, 80.0f / 128);
    EXPECT_FLOAT_EQ(data.vertices[2].uv.y, 40.0f / 64);

    // A global texture reload marks every sprite for the next awake.
    Sprite::InvalidateAllUVs();
    EXPECT_TRUE(data.uvsDirty);
}

TEST(Sprite, CoordinatesDivideByTheDeviceSizeOnlyForUnsupportedNonPowerOfTwoTextures)
{
    struct Case
    {
        int npot;
        int width, height;
        float expectedU, expectedV; // of the vertex at (1, 1) with identity mapping
    };
    const Case cases[] = {
        {0, 100, 60, 1.0f / 128, 1.0f / 64}, // no support: the device holds 128 x 64
        {2, 100, 60, 1.0f / 100, 1.0f / 60}, // full support: the data size
        {0, 128, 64, 1.0f / 128, 1.0f / 64}, // powers of two: always the data size
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "npot " << c.npot << ", " << c.width << " x " << c.height);
        ScopedTextureCaps caps(c.npot, false);
        Texture2DPointer texture = NewTexture2D();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1, 0));
        SpritePointer sprite = NewSprite();
        GiveQuad(*sprite, 1, 1);
        SpriteRenderData& data = sprite->GetRenderDataForWriting();
        data.settingsRaw = SpriteRenderData::kGenerateUVsBit;
        data.texture = PPtr<Texture2D>(texture.get());
        sprite->Awaken(AwakeMode::LoadedOnDemand);
        EXPECT_FLOAT_EQ(data.vertices[2].uv.x, c.expectedU);
        EXPECT_FLOAT_EQ(data.vertices[2].uv.y, c.expectedV);
    }
}

TEST(Sprite, WithoutBitSevenTheStoredCoordinatesStayAndTheFlagClears)
{
    SpritePointer sprite = NewSprite();
    GiveQuad(*sprite, 1, 1);
    SpriteRenderData& data = sprite->GetRenderDataForWriting();
    data.vertices[2].uv = Vector2f(0.25f, 0.75f);
    data.settingsRaw = 0x7F;
    sprite->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_FALSE(data.uvsDirty);
    EXPECT_EQ(data.vertices[2].uv, Vector2f(0.25f, 0.75f));
}

TEST(Sprite, BoundsPaddingAndTextureCoordinatesOfTheRectangles)
{
    struct BoundsCase
    {
        Rectf rect;
        Vector2f offset;
        float pixelsToUnits;
        Vector3f center, extent;
    };
    const BoundsCase boundsCases[] = {
        {Rectf(0, 0, 64, 32), Vector2f(0, 8), 32, Vector3f(0, -0.25f, 0), Vector3f(1, 0.5f, 0.1f)},
        {Rectf(5, 5, 100, 50), Vector2f(10, 0), 100, Vector3f(-0.1f, 0, 0), Vector3f(0.5f, 0.25f, 0.1f)},
    };
    for (const BoundsCase& c : boundsCases)
    {
        SpritePointer sprite = NewSprite();
        sprite->SetRect(c.rect);
        sprite->SetOffset(c.offset);
        sprite->SetPixelsToUnits(c.pixelsToUnits);
        const AABB bounds = sprite->GetBounds();
        EXPECT_NEAR(bounds.m_Center.x, c.center.x, 1e-6f);
        EXPECT_NEAR(bounds.m_Center.y, c.center.y, 1e-6f);
        EXPECT_EQ(bounds.m_Center.z, 0.0f);
        EXPECT_NEAR(bounds.m_Extent.x, c.extent.x, 1e-6f);
        EXPECT_NEAR(bounds.m_Extent.y, c.extent.y, 1e-6f);
        EXPECT_NEAR(bounds.m_Extent.z, 0.1f, 1e-6f);
    }

    // A 40 x 30 rectangle packed as 30 x 20 pixels at (64, 32) of a 128 x 64 texture, 4 pixels
    // in from the left and 6 from the bottom, with borders 8, 6, 4, 2.
    ScopedTextureCaps caps(2, false);
    SpritePointer sprite = NewSprite();
    sprite->SetRect(Rectf(0, 0, 40, 30));
    sprite->SetBorder(Vector4f(8, 6, 4, 2));
    SpriteRenderData& data = sprite->GetRenderDataForWriting();
    data.textureRect = Rectf(64, 32, 30, 20);
    data.textureRectOffset = Vector2f(4, 6);
    EXPECT_EQ(sprite->GetPadding(), Vector4f(4, 6, 6, 4));
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(sprite->GetInnerUV(), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(sprite->GetMinSize(), Vector2f(12, 8));

    Texture2DPointer texture = NewTexture2D();
    ASSERT_TRUE(texture->InitTexture(128, 64, kTexFormatRGBA32, 0, 1, 0));
    data.texture = PPtr<Texture2D>(texture.get());
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(64.0f / 128, 32.0f / 64, 94.0f / 128, 52.0f / 64));
    // Left (64 + 8 - 4), bottom (32 + 6 - 6), right 94 - (4 - 6), top 52 - (2 - 4).
    EXPECT_EQ(sprite->GetInnerUV(), Vector4f(68.0f / 128, 32.0f / 64, 96.0f / 128, 54.0f / 64));
}

TEST(Sprite, TheRectangleIsInvalidOnlyForPackingValueOne)
{
    SpriteRenderData data;
    for (const auto& [settings, valid] : {std::pair{0u, true}, {1u, false}, {2u, true}, {3u, true}, {0x81u, false}})
    {
        data.settingsRaw = settings;
        EXPECT_EQ(data.IsTextureRectValid(), valid) << settings;
    }
}

TEST(Sprite, BatchChannelsAddNormalsAndTangentsOnlyWhenThePassReadsThem)
{
    constexpr uint32_t kBase = 1u | 4u | 8u;
    ShaderChannelMap plain;
    plain.sourceMask = 1u | 8u;
    EXPECT_EQ(Sprite::GetBatchChannelMask(plain), kBase);
    ShaderChannelMap lit;
    lit.sourceMask = 1u | 2u;
    EXPECT_EQ(Sprite::GetBatchChannelMask(lit), kBase | 2u);
    ShaderChannelMap tangents;
    tangents.sourceMask = 1u | 32u;
    // Tangents are written only together with normals.
    EXPECT_EQ(Sprite::GetBatchChannelMask(tangents), kBase | 2u | 32u);
}

// The users of a sprite hear that it goes and are unlinked.
TEST(Sprite, DestructionTellsEveryUserAndUnlinksThem)
{
    struct Listener : AssetUser
    {
        int cleanedUp = 0;
        void OnAssetDataChanged() override {}
        void OnAssetCleanedUp() override { ++cleanedUp; }
    };
    Listener first, second;
    AssetUserNode firstNode(&first), secondNode(&second);
    SpritePointer sprite = NewSprite();
    firstNode.InsertAfter(sprite->GetUserList());
    secondNode.InsertAfter(sprite->GetUserList());
    sprite->RecordFence(3);
    EXPECT_TRUE(sprite->IsFencePending());
    sprite.reset();
    EXPECT_EQ(first.cleanedUp, 1);
    EXPECT_EQ(second.cleanedUp, 1);
    EXPECT_FALSE(firstNode.IsLinked());
    EXPECT_FALSE(secondNode.IsLinked());
}
} // namespace sprite_tests
