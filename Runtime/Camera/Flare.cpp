#include "Runtime/Camera/Flare.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kFlareChannels = (1u << static_cast<int>(ShaderChannel::Vertex)) |
                                    (1u << static_cast<int>(ShaderChannel::Color)) |
                                    (1u << static_cast<int>(ShaderChannel::TexCoord0));
// The dynamic buffer's block of unindexed quads, drawn with its shared quad indices.
constexpr int kFlareQuadBlock = 2;
constexpr int kVerticesPerElement = 4;
// The quads of one range must stay addressable by 16-bit indices.
constexpr size_t kMaxDrawnElements = 65536 / kVerticesPerElement;
// Below this squared length the source sits on the view axis and has no direction of its own.
constexpr float kMinimumSquaredOffset = 0.00001f;
// Element sizes are hundredths of the source's depth.
constexpr float kSizeScale = 0.01f;
// A rotated element's corners lie on the diagonals, about sqrt(2) out.
constexpr float kRotatedCornerScale = 1.4f;

// A NaN (a damaged colour) reads as 0.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>((!(value > 0.0f) ? 0.0f : std::min(value, 1.0f)) * 255.0f + 0.5f);
}

uint32_t PackColor(const ColorRGBAf& color)
{
    return ColorRGBA(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)).GetPacked();
}

FlareImageRect Inset(float left, float top, float right, float bottom, Vector2f halfTexel, bool allEdges)
{
    if (!allEdges)
        return {left, top, right - halfTexel.x, bottom - halfTexel.y};
    return {left + halfTexel.x, top + halfTexel.y, right - halfTexel.x, bottom - halfTexel.y};
}
} // namespace

FlareImageRect FlareImageRectOfLayout(int32_t layout, int32_t image, Vector2f halfTexel)
{
    switch (layout)
    {
    case 0:
        // One large image over four small ones.
        if (image < 1)
            return Inset(0.0f, 0.0f, 1.0f, 0.5f, halfTexel, true);
        {
            const int32_t j = image - 1;
            const float col = static_cast<float>(j % 2), row = static_cast<float>(j / 2);
            return Inset(0.5f * col, 0.5f + 0.25f * row, 0.5f * (col + 1.0f), 0.5f + 0.25f * (row + 1.0f), halfTexel,
                         true);
        }
    case 1:
        // One large, two medium and eight small images.
        if (image < 1)
            return Inset(0.0f, 0.0f, 1.0f, 0.5f, halfTexel, false);
        if (image == 1)
            return Inset(0.0f, 0.5f, 0.5f, 0.75f, halfTexel, false);
        if (image == 2)
            return Inset(0.0f, 0.75f, 0.5f, 1.0f, halfTexel, false);
        {
            const int32_t j = image - 3;
            const float col = static_cast<float>(j % 2), row = static_cast<float>(j / 2);
            return Inset(0.5f + 0.25f * col, 0.5f + 0.125f * row, 0.5f + 0.25f * (col + 1.0f),
                         0.5f + 0.125f * (row + 1.0f), halfTexel, true);
        }
    default:
    {
        // Layout L is a grid of L - 1 images a side; a layout below 2 would divide by zero or
        // less, so it reads as one image over the whole texture.
        const int32_t side = layout < 2 ? 1 : layout - 1;
        const float n = static_cast<float>(side);
        const float row = static_cast<float>(image / side), col = static_cast<float>(image % side);
        return Inset(col / n, row / n, (col + 1.0f) / n, (row + 1.0f) / n, halfTexel, true);
    }
    }
}

void Flare::Reset()
{
    Base::Reset();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    m_HalfTexel = Vector2f(-1.0f, -1.0f);
}

Object* Flare::GetTexture() const
{
    return DereferenceInstanceID(m_FlareTexture.GetInstanceID());
}

void Flare::ComputeHalfTexelIfNeeded()
{
    if (m_HalfTexel.x != -1.0f)
        return;
    m_HalfTexel = Vector2f(0.0f, 0.0f);
    int32_t width = 0;
    int32_t height = 0;
    if (Object* texture = GetTexture(); texture != nullptr && QueryTextureSize(*texture, width, height) && width > 0 &&
                                        height > 0)
        m_HalfTexel = Vector2f(0.5f / static_cast<float>(width), 0.5f / static_cast<float>(height));
}

void Flare::WriteVertices(const Vector3f& p, const ColorRGBAf& sourceColor, float brightness, FlareVertex* out)
{
    ComputeHalfTexelIfNeeded();
    float dx = 1.0f;
    float dy = 0.0f;
    const float squaredOffset = p.x * p.x + p.y * p.y;
    if (squaredOffset > kMinimumSquaredOffset)
    {
        const float length = std::sqrt(squaredOffset);
        dx = p.x / length;
        dy = p.y / length;
    }
    for (const FlareElement& element : m_Elements)
    {
        const FlareImageRect rect =
            FlareImageRectOfLayout(m_TextureLayout, static_cast<int32_t>(element.m_ImageIndex), m_HalfTexel);
        // Negative in front of the camera, where p.z is.
        const float h = element.m_Size * p.z * (element.m_Zoom ? brightness * kSizeScale : kSizeScale);
        const float a = element.m_Rotate ? kRotatedCornerScale * h * dx : h;
        const float b = element.m_Rotate ? kRotatedCornerScale * h * dy : h;
        const float cx = (1.0f - element.m_Position) * p.x;
        const float cy = (1.0f - element.m_Position) * p.y;
        const ColorRGBAf& e = element.m_Color;
        ColorRGBAf color;
        if (element.m_UseLightColor)
        {
            const float scale = element.m_Fade ? brightness : 1.0f;
            color = ColorRGBAf(e.r * sourceColor.r * scale, e.g * sourceColor.g * scale, e.b * sourceColor.b * scale,
                               e.a * sourceColor.a * scale);
        }
        else
        {
            color = ColorRGBAf(e.r * brightness, e.g * brightness, e.b * brightness, e.a * brightness);
        }
        const uint32_t packed = PackColor(color);
        *out++ = FlareVertex{cx - a, cy - b, p.z, packed, rect.u1, 1.0f - rect.v0};
        *out++ = FlareVertex{cx + b, cy - a, p.z, packed, rect.u0, 1.0f - rect.v0};
        *out++ = FlareVertex{cx + a, cy + b, p.z, packed, rect.u0, 1.0f - rect.v1};
        *out++ = FlareVertex{cx - b, cy + a, p.z, packed, rect.u1, 1.0f - rect.v1};
    }
}

void Flare::Draw(const Vector3f& p, const ColorRGBAf& sourceColor, const ShaderChannelMap& channels, float brightness)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || m_Elements.empty() || m_Elements.size() > kMaxDrawnElements)
        return;
    if (m_UseFog)
    {
        if (RenderSettings* settings = GetRenderSettingsIfExists())
            brightness *= 1.0f - settings->GetFogFactor(p.z);
    }
    const auto vertexCount = static_cast<uint32_t>(m_Elements.size() * kVerticesPerElement);
    DynamicVBO& buffer = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!buffer.AcquireBlock(kFlareChannels, vertexCount, 0, kFlareQuadBlock, &vertices, &indices) ||
        vertices == nullptr)
        return;
    WriteVertices(p, sourceColor, brightness, static_cast<FlareVertex*>(vertices));
    buffer.ReleaseBlock(vertexCount, 0);
    buffer.DrawBlock(channels);
}

void Flare::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Flare::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Flare::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void Flare::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void Flare::RegisterClassCallbacks()
{
    ClassRegistration<Flare>::RegisterClassCallbacks();
}

Flare* ResolveFlare(int32_t instanceID)
{
    Object* object = DereferenceInstanceID(instanceID);
    return object != nullptr && object->GetClassID() == Flare::kClassID ? static_cast<Flare*>(object) : nullptr;
}
