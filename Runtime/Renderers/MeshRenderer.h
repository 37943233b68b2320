#pragma once

#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>

// Draws the mesh its MeshFilter hands over, one sub-mesh per material. It listens to the mesh
// (changes, bounds, deletion), draws non-uniformly scaled objects from a pre-scaled copy, and
// merges runs of mesh renderers into static or dynamic batches on the device.
class MeshRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 23;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "MeshRenderer";
    static constexpr bool kIsAbstract = false;

    // Dynamic batching limits: per mesh, and per batch.
    static constexpr uint32_t kMaxDynamicBatchMeshVertices = 300;
    static constexpr uint32_t kMaxDynamicBatchMeshChannelValues = 900;
    static constexpr uint32_t kDynamicBatchVertexLimit = 65536; // the sum stays below
    static constexpr uint32_t kDynamicBatchIndexLimit = 32000;  // the sum stays at or below
    // The residual scale a pre-scaled copy is kept for.
    static constexpr float kScaleMatrixEpsilon = 0.00001f;

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t mode) override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int32_t index, int32_t subMesh) override;
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    using Renderer::Render;
    uintptr_t GetStaticBatchKey() const override;
    uint32_t GetCombinedMeshKey() const override;

    static void RegisterClassCallbacks();
    static void RegisterMessageHandlers();

    PPtr<Mesh> GetSharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh that is drawn: the pre-scaled copy or the shared mesh; null without a mesh.
    Mesh* GetMeshForRendering();
    // The copy while one exists (tests and the scaled-copy benchmark look at it).
    Mesh* GetScaledMesh() const { return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : nullptr; }

    static bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);
    // The batch routine for runs of mesh-renderer entries that share a pass.
    static void RenderBatch(const BatchInstance* instances, size_t count, const MaterialPass& pass);

    // Message handlers.
    void HandleTransformChanged(int32_t changeMask);
    void HandleMeshBoundsChanged();
    void HandleMeshChanged();
    void HandleMeshDeleted();

private:
    struct ScaledMesh
    {
        Matrix4x4f scale;
        Mesh* mesh = nullptr;
    };

    void UpdateCachedMesh();
    void FreeScaledMesh();

    MeshUserNode m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_SharedMesh;
    ScaledMesh* m_ScaledMesh = nullptr;
    bool m_ScaledMeshDirty = true;
    bool m_MeshChanged = false;
};
