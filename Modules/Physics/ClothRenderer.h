#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>

class InteractiveCloth;
class VBO;

// Draws the InteractiveCloth of its game object from a dynamic vertex buffer refilled whenever
// the simulation made new data. The cloth is in world space, so it is drawn with the identity
// matrix and its bounds are its own. While unseen it can keep the cloth asleep.
class ClothRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 161;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "ClothRenderer";
    static constexpr bool kIsAbstract = false;
    static constexpr uint8_t kRendererCloth = 3;
    // Vertex channel bits, in vertex order.
    static constexpr uint32_t kPositionChannel = 1;
    static constexpr uint32_t kNormalChannel = 2;
    static constexpr uint32_t kColorChannel = 4;
    static constexpr uint32_t kUV0Channel = 8;
    static constexpr uint32_t kUV1Channel = 16;
    static constexpr uint32_t kTangentChannel = 32;

    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    using Renderer::Render;

    // Takes the cloth's fresh results and recomputes the bounds.
    void UpdateCloth();
    void UpdateBounds();
    // Writes the requested channels the cloth has; those it lacks are remembered as missing.
    void UpdateVertexBuffer(uint32_t requested);
    // The cloth stepped: the bounds are computed again before the next use.
    void MarkClothChanged();

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    uint32_t GetUploadedChannels() const { return m_UploadedChannels; }
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    VBO* GetVertexBuffer() const { return m_VertexBuffer; }
    InteractiveCloth* GetCloth();

private:
    VBO* m_VertexBuffer = nullptr;
    uint32_t m_UploadedChannels = 0;
    uint32_t m_MissingChannels = 0;
    uint32_t m_UploadedStride = 0;
    uint32_t m_UploadedVertexCount = 0;
    AABB m_ClothBounds = AABB::zero;
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByVisibility = false;
    bool m_ClothBoundsDirty = true;
    bool m_VerticesStale = true;
};

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
        transfer.Align();
    }
}
