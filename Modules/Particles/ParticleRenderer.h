#pragma once

#include "Modules/Particles/LegacyParticleQuads.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>

class ParticleEmitter;

constexpr uint8_t kRendererLegacyParticle = 5;

// The texture-sheet animation of the legacy renderer.
struct UVAnimation
{
    int32_t xTile = 1;
    int32_t yTile = 1;
    // Animation cycles over a particle's life.
    float cycles = 1.0f;

    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", 0x800);
        transfer.Transfer(yTile, "y Tile", 0x800);
        transfer.Transfer(cycles, "cycles", 0x800);
    }
};

// Draws the particles of the legacy emitter on its game object as camera-space quads in one of
// six stretch modes, all in one vertex block; in the scene only while the emitter has particles.
class ParticleRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 26;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "ParticleRenderer";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // The emitter's end of frame: the queued per-frame update lets the renderer into the scene.
    void RequestUpdate() { SetUpdateQueued(true); }
    void QueuedUpdate() override;
    void UpdateTransformInfo() override;
    void Render(int32_t subsetIndex, const ShaderChannelMap& channels) override;
    using Renderer::Render;

    void RebuildUVFrames();
    const UVFrame* GetUVFrames() const { return m_UVFrames; }
    uint32_t GetUVFrameCount() const { return m_NumUVFrames; }
    // The box around the emitter's particles (with the tails of StretchedBehind) and their size,
    // in the emitter's simulation space.
    AABB CalculateParticleBounds(ParticleEmitter& emitter) const;

    float m_CameraVelocityScale = 0.0f;
    int32_t m_StretchParticles = 0;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    UVAnimation m_UVAnimation;

private:
    ParticleEmitter* GetEmitter();
    void FreeUVFrames();

    UVFrame* m_UVFrames = nullptr;
    uint32_t m_NumUVFrames = 0;
    // The depths of SortedBillboard, kept from draw to draw: grown to the particle count, never
    // shrunk.
    DynamicArray<float> m_SortKeys{kMemParticles};
};

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    constexpr uint32_t kHideInEditor = 0x800;
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(m_StretchParticles, "m_StretchParticles", kHideInEditor);
        transfer.Transfer(m_LengthScale, "m_LengthScale", kHideInEditor);
        transfer.Transfer(m_VelocityScale, "m_VelocityScale");
        transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(m_UVAnimation, "UV Animation");
    }
}
