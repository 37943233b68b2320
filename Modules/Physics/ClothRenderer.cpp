#include "Modules/Physics/ClothRenderer.h"

#include "Modules/Physics/InteractiveCloth.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

template <class T>
void WriteChannel(uint8_t* vertices, uint32_t stride, uint32_t offset, const T* values, uint32_t count)
{
    uint8_t* at = vertices + offset;
    for (uint32_t i = 0; i < count; ++i, at += stride)
        std::memcpy(at, &values[i], sizeof(T));
}
} // namespace

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererCloth, label, mode)
{
}

ClothRenderer::~ClothRenderer()
{
    if (m_VertexBuffer != nullptr)
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->DeleteVBO(m_VertexBuffer);
}

void ClothRenderer::RegisterClassCallbacks()
{
    ClassRegistration<ClothRenderer>::RegisterClassCallbacks();
}

void ClothRenderer::Reset()
{
    Base::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (m_VertexBuffer == nullptr && IsGfxDevicePresent())
    {
        m_VertexBuffer = GetCurrentGfxDevice()->CreateVBO();
        m_VertexBuffer->SetStreamMode(0, VBOStreamMode::Dynamic);
        m_VertexBuffer->SetIndicesDynamic(true);
    }
    m_UploadedChannels = 0;
}

InteractiveCloth* ClothRenderer::GetCloth()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<InteractiveCloth*>(gameObject->FindComponentExact(InteractiveCloth::kClassID))
                                 : nullptr;
}

void ClothRenderer::MarkClothChanged()
{
    m_ClothBoundsDirty = true;
    MarkBoundsDirty();
}

void ClothRenderer::UpdateCloth()
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    cloth->UpdateRenderData();
    cloth->ConsumeKitData();
    // The data taken here (for the bounds, say) still has to reach the buffer.
    m_VerticesStale = true;
    UpdateBounds();
}

void ClothRenderer::UpdateBounds()
{
    InteractiveCloth* cloth = GetCloth();
    const uint32_t count = cloth != nullptr ? cloth->GetSimulatedVertexCount() : 0;
    if (count == 0)
        m_ClothBounds = AABB::zero;
    else
    {
        const Vector3f* positions = cloth->GetRenderPositions();
        Vector3f low = positions[0], high = positions[0];
        for (uint32_t i = 1; i < count; ++i)
        {
            low = Vector3f(std::min(low.x, positions[i].x), std::min(low.y, positions[i].y), std::min(low.z, positions[i].z));
            high = Vector3f(std::max(high.x, positions[i].x), std::max(high.y, positions[i].y), std::max(high.z, positions[i].z));
        }
        m_ClothBounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    MarkBoundsDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UpdateVertexBuffer(uint32_t requested)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VertexBuffer == nullptr)
        return;
    const uint32_t count = cloth->GetRenderVertexCount();
    ClothArray<uint32_t>& colors = cloth->GetColors();
    if (colors.size() != count)
        colors.resize(count, kOpaqueWhite);
    uint32_t available = kPositionChannel | kNormalChannel | kColorChannel;
    if (cloth->GetUV0().size() == count)
        available |= kUV0Channel;
    if (cloth->GetUV1().size() == count)
        available |= kUV1Channel;
    if (cloth->GetTangents().size() == count)
        available |= kTangentChannel;
    m_MissingChannels = requested & ~available;
    const uint32_t written = requested & available;

    VertexBufferData layout;
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((written & (1u << channel)) == 0)
            continue;
        ChannelInfo& info = layout.channels[channel];
        info.stream = 0;
        info.offset = static_cast<uint8_t>(stride);
        info.format = static_cast<uint8_t>(GetDefaultChannelFormat(channel));
        info.dimension = static_cast<uint8_t>(GetDefaultChannelDimension(channel));
        stride += static_cast<uint32_t>(GetDefaultChannelByteSize(channel));
    }
    layout.streams[0].channelMask = written;
    layout.streams[0].stride = static_cast<uint8_t>(stride);
    layout.vertexCount = count;
    // A new layout or size gets fresh storage; otherwise the stream is rewritten in place.
    if (written != m_UploadedChannels || stride != m_UploadedStride || count != m_UploadedVertexCount ||
        m_VertexBuffer->IsVertexStorageLost())
        m_VertexBuffer->UploadVertices(layout);
    VertexStreamData stream;
    if (count > 0 && stride > 0 && m_VertexBuffer->MapStream(stream, 0))
    {
        uint8_t* vertices = stream.buffer;
        const auto offsetOf = [&layout](int channel) { return static_cast<uint32_t>(layout.channels[channel].offset); };
        if ((written & kPositionChannel) != 0)
            WriteChannel(vertices, stride, offsetOf(0), cloth->GetRenderPositions(), count);
        if ((written & kNormalChannel) != 0)
            WriteChannel(vertices, stride, offsetOf(1), cloth->GetRenderNormals(), count);
        if ((written & kColorChannel) != 0)
            WriteChannel(vertices, stride, offsetOf(2), colors.data(), count);
        if ((written & kUV0Channel) != 0)
            WriteChannel(vertices, stride, offsetOf(3), cloth->GetUV0().data(), count);
        if ((written & kUV1Channel) != 0)
            WriteChannel(vertices, stride, offsetOf(4), cloth->GetUV1().data(), count);
        if ((written & kTangentChannel) != 0)
            WriteChannel(vertices, stride, offsetOf(5), cloth->GetTangents().data(), count);
        m_VertexBuffer->UnmapStream(0);
    }
    m_VertexBuffer->UploadIndices(cloth->GetRenderIndices(), static_cast<int>(cloth->GetRenderIndexCount()));
    m_UploadedChannels = written;
    m_VerticesStale = false;
    m_UploadedStride = stride;
    m_UploadedVertexCount = count;
}

void ClothRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VertexBuffer == nullptr)
        return;
    const bool fresh = cloth->HasFreshKitData();
    if (cloth->GetSimulatedVertexCount() == 0 && !fresh)
        return;
    const uint32_t requested = channels.sourceMask;
    if ((requested & ~m_UploadedChannels) != 0 || fresh || m_VerticesStale || m_VertexBuffer->IsVertexStorageLost())
    {
        if (fresh)
            UpdateCloth();
        UpdateVertexBuffer(requested);
    }
    if (const CustomPropertyBlock* block = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block);
    m_VertexBuffer->DrawIndexRange(channels, 0, cloth->GetRenderIndexCount(), GfxPrimitiveType::Triangles, 0,
                                   cloth->GetRenderVertexCount());
}

void ClothRenderer::UpdateTransformInfo()
{
    m_WorldMatrix.SetIdentity();
    m_TransformType = kNoScaleTransform;
    m_InverseScale = 1.0f;
    if (m_ClothBoundsDirty)
        UpdateCloth();
    // The cloth is in world space already: its box is the world box as it is drawn.
    m_LocalAABB = m_ClothBounds;
    m_WorldAABB = m_ClothBounds;
}

void ClothRenderer::BecameInvisible()
{
    Base::BecameInvisible();
    if (!m_PauseWhenNotVisible || m_PausedByVisibility)
        return;
    m_PausedByVisibility = true;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->SetSuspended(true);
}

void ClothRenderer::BecameVisible()
{
    Base::BecameVisible();
    if (!m_PausedByVisibility)
        return;
    m_PausedByVisibility = false;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->SetSuspended(false);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ClothRenderer)
