#pragma once

#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstdint>
#include <vector>

class ShaderChannelMap;

// One vertex of a sprite's mesh: a position in sprite-local units and the texture coordinate
// generated from it (never stored).
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(pos, "pos");
    }
};
static_assert(sizeof(SpriteVertex) == 20, "sprite geometry is streamed as 20-byte vertices");

// What a sprite draws: its texture, its small triangle mesh and how texture pixels map onto it.
struct SpriteRenderData
{
    // settingsRaw bits 0-1: packing; 1 means packed tightly, so textureRect says nothing.
    static constexpr uint32_t kPackingMask = 3;
    static constexpr uint32_t kPackedNotRectangle = 1;
    // settingsRaw bit 7: texture coordinates come from uvTransform.
    static constexpr uint32_t kGenerateUVsBit = 1u << 7;

    PPtr<Texture2D> texture;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector2f textureRectOffset{0.0f, 0.0f};
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1.0f, 0.0f, 1.0f, 0.0f};
    bool uvsDirty = true;
    // Cleared when an index reaches past the vertices: such a mesh is drawn as empty.
    bool indicesInRange = true;

    // Triangle-list indices a draw may use: 0 for a mesh whose indices are out of range.
    uint32_t GetIndexCount() const { return indicesInRange ? static_cast<uint32_t>(indices.size()) : 0; }
    uint32_t GetVertexCount() const { return static_cast<uint32_t>(vertices.size()); }
    bool IsTextureRectValid() const { return (settingsRaw & kPackingMask) != kPackedNotRectangle; }
    // Regenerates the vertices' texture coordinates when they are dirty and bit 7 asks for it;
    // they stay dirty while the texture does not resolve.
    void UpdateUVs();
    // Whether every index names one of the vertices.
    bool CheckIndexRange() const;

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A rectangle cut out of a Texture2D with the small mesh that draws it. Sprites come only from
// data files; at run time they generate their texture coordinates when awakened and tell the
// renderers that use them when they go.
class Sprite : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 213;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Sprite";
    static constexpr bool kIsAbstract = false;

    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const SpriteRenderData& GetRenderData() const { return m_RD; }
    SpriteRenderData& GetRenderDataForWriting() { return m_RD; }
    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    // The closed outlines of the sprite's opaque pixels in sprite-local units, conservative
    // (mode 1): what a polygon collider takes as its default shape. A negative extrude takes the
    // sprite's own.
    void GenerateOutline(int alphaTolerance, bool detectHoles, int extrude, std::vector<std::vector<Vector2f>>& paths,
                         float detail);
    // The resolved texture, or null.
    Texture2D* GetTexture() const;

    // Local box: centred on the rectangle's centre, a tenth of a unit deep.
    AABB GetBounds() const;
    // Left, bottom, right, top: the rectangle's pixels outside the texture rectangle.
    Vector4f GetPadding() const;
    // The texture rectangle, and the same inside the borders, in texture coordinates of the
    // device size; (0, 0, 1, 1) without a texture.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    // Border widths left plus right and bottom plus top.
    Vector2f GetMinSize() const { return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w); }
    // Position, colour and first texture coordinate, plus normal and tangent when the pass
    // reads them.
    static uint32_t GetBatchChannelMask(const ShaderChannelMap& channels);
    // Every loaded sprite regenerates its texture coordinates at its next awake (textures were
    // uploaded again, perhaps at another size).
    static void InvalidateAllUVs();

    // A sprite batch read this sprite's data under the fence; its destruction waits for it.
    void RecordFence(uint32_t fence)
    {
        m_Fence = fence;
        m_FencePending = true;
    }
    bool IsFencePending() const { return m_FencePending; }
    // Renderers drawing the sprite link their node here; they hear when it goes.
    AssetUserNode& GetUserList() { return m_Users; }

private:
    // Logs once when the read mesh's indices reach past its vertices.
    void ValidateReadIndices();

    Rectf m_Rect;
    Vector2f m_Offset{0.0f, 0.0f};
    Vector4f m_Border{0.0f, 0.0f, 0.0f, 0.0f};
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    uint32_t m_Fence = 0;
    bool m_FencePending = false;
    AssetUserNode m_Users;
};

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(indices, "indices");
        transfer.Align();
        transfer.Transfer(textureRect, "textureRect");
        transfer.Transfer(textureRectOffset, "textureRectOffset");
        transfer.Transfer(settingsRaw, "settingsRaw");
        transfer.Transfer(uvTransform, "uvTransform");
        if constexpr (TransferFunction::kIsReading)
        {
            vertices.shrink_to_fit();
            indices.shrink_to_fit();
        }
    }
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
    {
        m_RD.Transfer(transfer);
        return;
    }
    else
    {
        transfer.Transfer(m_Rect, "m_Rect");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(m_Extrude, "m_Extrude");
        transfer.Transfer(m_RD, "m_RD");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
            ValidateReadIndices();
    }
}
