#include "Runtime/Textures/Sprite.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/SpriteOutline.h"

#include <string>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Sprite)

namespace
{
constexpr uint32_t ChannelBit(ShaderChannel channel)
{
    return 1u << static_cast<int>(channel);
}

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

void SpriteRenderData::UpdateUVs()
{
    if (!uvsDirty)
        return;
    if ((settingsRaw & kGenerateUVsBit) == 0)
    {
        uvsDirty = false;
        return;
    }
    const Texture2D* resolved = dynamic_cast<Texture2D*>(DereferenceInstanceID(texture.GetInstanceID()));
    if (resolved == nullptr)
        return;
    int width = resolved->GetDataWidth();
    int height = resolved->GetDataHeight();
    // Without non-power-of-two support the device holds a padded or scaled copy of the
    // device size, and coordinates address that.
    if (resolved->GetDimension() == TextureDimension::Tex2D && !(IsPowerOfTwo(width) && IsPowerOfTwo(height)) &&
        !resolved->HasNonPowerOfTwoSupport())
    {
        width = resolved->GetGLWidth();
        height = resolved->GetGLHeight();
    }
    const float inverseWidth = width != 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    const float inverseHeight = height != 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    for (SpriteVertex& vertex : vertices)
    {
        vertex.uv.x = (vertex.pos.x * uvTransform.x + uvTransform.y) * inverseWidth;
        vertex.uv.y = (vertex.pos.y * uvTransform.z + uvTransform.w) * inverseHeight;
    }
    uvsDirty = false;
}

bool SpriteRenderData::CheckIndexRange() const
{
    const size_t vertexCount = vertices.size();
    for (uint16_t index : indices)
        if (index >= vertexCount)
            return false;
    return true;
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Sprite::~Sprite()
{
    if (m_FencePending)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->WaitOnCPUFence(m_Fence);
        m_FencePending = false;
    }
    NotifyAssetUsers(m_Users, AssetNotification::CleanedUp);
    while (m_Users.IsLinked())
        m_Users.next->Unlink();
}

void Sprite::Awaken(AwakeMode mode)
{
    NamedObject::Awaken(mode);
    m_RD.UpdateUVs();
}

void Sprite::ValidateReadIndices()
{
    m_RD.indicesInRange = m_RD.CheckIndexRange();
    if (m_RD.indicesInRange)
        return;
    const std::string message = "Sprite '" + GetName() + "' has indices past its " +
                                std::to_string(m_RD.vertices.size()) + " vertices; it is drawn as empty";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
}

Texture2D* Sprite::GetTexture() const
{
    return dynamic_cast<Texture2D*>(DereferenceInstanceID(m_RD.texture.GetInstanceID()));
}

AABB Sprite::GetBounds() const
{
    const float p = m_PixelsToUnits;
    const Vector3f center(-m_Offset.x / p, -m_Offset.y / p, 0.0f);
    const Vector3f extent(m_Rect.width / (2.0f * p), m_Rect.height / (2.0f * p), 0.1f);
    return AABB(center, extent);
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& rect = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    return Vector4f(offset.x, offset.y, m_Rect.width - (offset.x + rect.width),
                    m_Rect.height - (offset.y + rect.height));
}

Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = GetTexture();
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float width = static_cast<float>(texture->GetGLWidth());
    const float height = static_cast<float>(texture->GetGLHeight());
    const Rectf& rect = m_RD.textureRect;
    return Vector4f(rect.x / width, rect.y / height, (rect.x + rect.width) / width, (rect.y + rect.height) / height);
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = GetTexture();
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float width = static_cast<float>(texture->GetGLWidth());
    const float height = static_cast<float>(texture->GetGLHeight());
    const Rectf& rect = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    const Vector4f padding = GetPadding();
    return Vector4f((rect.x + m_Border.x - offset.x) / width, (rect.y + m_Border.y - offset.y) / height,
                    (rect.x + rect.width - (m_Border.z - padding.z)) / width,
                    (rect.y + rect.height - (m_Border.w - padding.w)) / height);
}

uint32_t Sprite::GetBatchChannelMask(const ShaderChannelMap& channels)
{
    uint32_t mask = ChannelBit(ShaderChannel::Vertex) | ChannelBit(ShaderChannel::Color) |
                    ChannelBit(ShaderChannel::TexCoord0);
    if ((channels.sourceMask & ChannelBit(ShaderChannel::Normal)) != 0)
        mask |= ChannelBit(ShaderChannel::Normal);
    // The vertex writer makes tangents only together with normals.
    if ((channels.sourceMask & ChannelBit(ShaderChannel::Tangent)) != 0)
        mask |= ChannelBit(ShaderChannel::Normal) | ChannelBit(ShaderChannel::Tangent);
    return mask;
}

void Sprite::InvalidateAllUVs()
{
    DynamicArray<Object*> sprites(kMemTempAlloc);
    FindObjectsOfClass(kClassID, &sprites, false);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->m_RD.uvsDirty = true;
}

void Sprite::GenerateOutline(int alphaTolerance, bool detectHoles, int extrude,
                             std::vector<std::vector<Vector2f>>& paths, float detail)
{
    SpriteOutlineOutputs outputs;
    outputs.paths = &paths;
    GenerateSpriteOutline(m_RD.texture, m_Rect, m_Offset, alphaTolerance, detectHoles ? 1u : 0u,
                          extrude < 0 ? static_cast<int>(m_Extrude) : extrude, 1, m_PixelsToUnits, detail, outputs);
}
