#pragma once

#include "Modules/Particles/ParticleRenderData.h"
#include "Modules/Particles/ParticleRenderModes.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>

class ParticleBuffer;
class ParticleSystem;
class ParticleSystemRenderer;
struct ParticleCameraFacts;

constexpr uint8_t kRendererParticleSystem = 8;
struct ParticleDrawParams;

// Where a batched group's particles go: the shared block's vertices and the quad to start at.
struct SharedQuadBlock
{
    uint8_t* vertices = nullptr;
    size_t firstQuad = 0;
};

// Draws the particles of the ParticleSystem on its game object, and of child systems that have
// no renderer of their own, as camera-facing quads or mesh copies written on the CPU into the
// device's dynamic vertex buffer.
class ParticleSystemRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 199;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "ParticleSystemRenderer";
    static constexpr bool kIsAbstract = false;
    static constexpr int kMaxMeshes = 4;
    // 4 vertices a quad; 5333 quads as triangles need 31998 indices, below the device's 32000.
    static constexpr size_t kMaxQuadsPerBlock = 5333;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void RegisterMessageHandlers();

    // Render node -----------------------------------------------------------------------------
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateLocalAABB() override { m_LocalAABB = m_LocalBounds; }
    void UpdateTransformInfo() override;
    void QueuedUpdate() override;
    float GetSortingOffset() const override { return m_SortingFudge; }
    int GetRenderMode() const override { return m_RenderMode; }
    void Render(int32_t subsetIndex, const ShaderChannelMap& channels) override;
    using Renderer::Render;

    // Bounds from the simulation ---------------------------------------------------------------
    // Grows [min, max] by the bounds of `system` and of its child systems without a renderer, in
    // this renderer's frame (its transform's position and rotation).
    void AccumulateBounds(ParticleSystem& system, Vector3f& min, Vector3f& max, bool first);
    // Stores the bounds and queues the per-frame update that shows them to the scene.
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetLocalBounds() const { return m_LocalBounds; }

    // Gathering for drawing ---------------------------------------------------------------------
    static size_t CountParticles(ParticleSystem& system, bool first);
    static void GatherParticles(size_t& count, ParticleBuffer& target, ParticleRenderData& renderData,
                                ParticleSystem& system, bool first, bool withAxes);
    static void EnsureRotationAxes(ParticleSystem& system, bool first);

    // Drawing -------------------------------------------------------------------------------------
    // Draws n prepared particles of `system` (and its renderer-less children); with a shared
    // block the quads go there and nothing is drawn here.
    static void RenderSystem(ParticleSystem& system, ParticleSystemRenderer& renderer,
                             const ShaderChannelMap& channels, const SharedQuadBlock* shared, size_t n);
    // The same with the camera's facts given instead of read from the current camera.
    static void RenderSystemForCamera(ParticleSystem& system, ParticleSystemRenderer& renderer,
                                      const ShaderChannelMap& channels, const SharedQuadBlock* shared, size_t n,
                                      const ParticleCameraFacts& camera);
    // The batcher's routine: consecutive particle renderers share vertex blocks.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const MaterialPass& pass);
    static void RenderBatchGroup(const BatchInstance* instances, size_t count, size_t total,
                                 const ShaderChannelMap& channels);

    // Meshes ----------------------------------------------------------------------------------
    void RebuildMeshCache();
    void OnMeshDeleted(Mesh* mesh);
    Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const DynamicArray<uint16_t>& GetMeshIndices(int slot) const { return m_MeshIndices[slot]; }
    PPtr<Mesh> GetMeshReference(int slot) const { return m_Meshes[slot]; }
    void SetMeshReference(int slot, PPtr<Mesh> mesh) { m_Meshes[slot] = mesh; }

    // Settings ----------------------------------------------------------------------------------
    ParticleSystem* GetParticleSystem();
    int32_t m_RenderMode = 0;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int32_t m_SortMode = 0;

private:
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    Mesh* m_CachedMeshes[kMaxMeshes] = {};
    DynamicArray<uint16_t> m_MeshIndices[kMaxMeshes];
    MeshUserNode m_MeshUserNodes[kMaxMeshes];
    AABB m_LocalBounds = AABB::zero;
};

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(m_VelocityScale, "m_VelocityScale");
        transfer.Transfer(m_LengthScale, "m_LengthScale");
        transfer.Transfer(m_SortingFudge, "m_SortingFudge");
        transfer.Transfer(m_NormalDirection, "m_NormalDirection");
        transfer.Transfer(m_SortMode, "m_SortMode");
    }
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}
