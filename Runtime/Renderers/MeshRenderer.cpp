#include "Runtime/Renderers/MeshRenderer.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/DrawMesh.h"

#include <cmath>

namespace
{
// The pre-scaled copy is the engine's own: hidden, never saved, never unloaded.
constexpr int32_t kScaledMeshObjectFlags = 13;

MeshRenderer& AsMeshRenderer(Object* receiver)
{
    return *static_cast<MeshRenderer*>(receiver);
}

void InitializeMeshRendererClass()
{
    if (GetMessageHandlerTable() != nullptr)
        MeshRenderer::RegisterMessageHandlers();
}

bool ScaleMatricesMatch(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
    {
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < MeshRenderer::kScaleMatrixEpsilon))
            return false;
    }
    return true;
}

Mesh* ResolveMesh(PPtr<Mesh> reference)
{
    if (reference.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Mesh::kClassID ? static_cast<Mesh*>(object) : nullptr;
}

AABB SubMeshBounds(const Mesh& mesh, int32_t subMeshIndex)
{
    // Subset indices come from files: an index past the table takes the last sub-mesh, as the
    // draw does, rather than reading past it.
    const SubMesh* subMesh = GetSubMeshClamped(mesh, subMeshIndex);
    return subMesh != nullptr ? subMesh->localAABB : AABB::zero;
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    m_MeshNode.Unlink();
}

void MeshRenderer::RegisterMessageHandlers()
{
    RegisterMessageHandler(
        kClassID, kOnTransformChanged,
        [](Object* receiver, int32_t, const MessagePayload& payload) {
            AsMeshRenderer(receiver).HandleTransformChanged(payload.value.intValue);
        },
        kOnTransformChanged.parameterKind);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshBounds,
        [](Object* receiver, int32_t, const MessagePayload&) { AsMeshRenderer(receiver).HandleMeshBoundsChanged(); },
        kOnDidModifyMeshBounds.parameterKind);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete,
        [](Object* receiver, int32_t, const MessagePayload&) { AsMeshRenderer(receiver).HandleMeshDeleted(); },
        kOnDidModifyMeshDelete.parameterKind);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMesh,
        [](Object* receiver, int32_t, const MessagePayload&) { AsMeshRenderer(receiver).HandleMeshChanged(); },
        kOnDidModifyMesh.parameterKind);
}

void MeshRenderer::RegisterClassCallbacks()
{
    ClassRegistration<MeshRenderer>::RegisterClassCallbacks(&InitializeMeshRendererClass);
}

void MeshRenderer::Awaken(AwakeMode mode)
{
    Renderer::Awaken(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int32_t mode)
{
    Renderer::Deactivate(mode);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int32_t index, int32_t subMesh)
{
    Renderer::SetSubsetIndex(index, subMesh);
    FreeScaledMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_SharedMesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = ResolveMesh(m_SharedMesh);
    if (mesh == m_CachedMesh)
        return;
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    SetTransformDirty();
    m_MeshNode.Unlink();
    if (mesh != nullptr)
        mesh->AddUser(m_MeshNode);
}

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh != nullptr)
    {
        if (m_ScaledMesh->mesh != nullptr)
            DeleteObject(m_ScaledMesh->mesh);
        delete m_ScaledMesh;
        m_ScaledMesh = nullptr;
    }
    m_ScaledMeshDirty = false;
}

Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    if (!m_ScaledMeshDirty || IsStaticBatched())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;
    m_ScaledMeshDirty = false;
    Transform* transform = GetTransformForRendering();
    Matrix4x4f matrix, residualScale;
    float uniformScale = 1.0f;
    const int32_t type =
        transform != nullptr ? transform->GetWorldMatrixSplitNonUniformScale(matrix, residualScale, uniformScale) : 0;
    if ((type & kNonUniformScaleTransform) == 0 || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    if (m_ScaledMesh != nullptr && m_ScaledMesh->mesh != nullptr && !m_MeshChanged &&
        ScaleMatricesMatch(m_ScaledMesh->scale, residualScale))
        return m_ScaledMesh->mesh;
    if (m_ScaledMesh == nullptr)
        m_ScaledMesh = new ScaledMesh();
    if (m_ScaledMesh->mesh == nullptr)
    {
        m_ScaledMesh->mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemRenderer);
        if (m_ScaledMesh->mesh == nullptr)
            return m_CachedMesh;
        m_ScaledMesh->mesh->SetHideFlags(kScaledMeshObjectFlags);
    }
    m_MeshChanged = false;
    m_ScaledMesh->scale = residualScale;
    Mesh::CopyTransformed(*m_ScaledMesh->mesh, *m_CachedMesh, residualScale);
    return m_ScaledMesh->mesh;
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = AABB::zero;
        return;
    }
    const std::vector<uint32_t>& subsets = GetSubsetIndices();
    if (subsets.empty())
    {
        m_LocalAABB = m_CachedMesh->GetLocalAABB();
        return;
    }
    AABB first = SubMeshBounds(*m_CachedMesh, static_cast<int32_t>(subsets[0]));
    Vector3f minimum = first.GetMin(), maximum = first.GetMax();
    for (size_t i = 1; i < subsets.size(); ++i)
    {
        const AABB box = SubMeshBounds(*m_CachedMesh, static_cast<int32_t>(subsets[i]));
        minimum = Min(minimum, box.GetMin());
        maximum = Max(maximum, box.GetMax());
    }
    m_LocalAABB = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void MeshRenderer::Render(int32_t subMesh, const ShaderChannelMap& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (mesh == nullptr)
        return;
    if (const CustomPropertyBlock* block = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block);
    DrawMeshSubMesh(channels, *mesh, subMesh);
}

uintptr_t MeshRenderer::GetStaticBatchKey() const
{
    if (!IsStaticBatched() || m_CachedMesh == nullptr)
        return 0;
    return static_cast<uintptr_t>(static_cast<uint32_t>(m_CachedMesh->GetInstanceID()));
}

uint32_t MeshRenderer::GetCombinedMeshKey() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

void MeshRenderer::HandleTransformChanged(int32_t changeMask)
{
    if ((changeMask & kScaleChanged) != 0)
        m_ScaledMeshDirty = true;
    SetTransformDirty();
}

void MeshRenderer::HandleMeshBoundsChanged()
{
    m_TransformDirty = true;
    MarkBoundsDirty();
}

void MeshRenderer::HandleMeshChanged()
{
    m_MeshChanged = true;
    m_ScaledMeshDirty = true;
    m_TransformDirty = true;
    MarkBoundsDirty();
}

void MeshRenderer::HandleMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_MeshNode.Unlink();
}
