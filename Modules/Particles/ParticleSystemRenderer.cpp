#include "Modules/Particles/ParticleSystemRenderer.h"

#include "Modules/Particles/MeshParticles.h"
#include "Modules/Particles/ParticleQuads.h"
#include "Modules/Particles/ParticleSorting.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/TriangleStrip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ParticleSystemRenderer)

namespace
{
void InitializeParticleSystemRendererClass()
{
    if (GetMessageHandlerTable() != nullptr)
        ParticleSystemRenderer::RegisterMessageHandlers();
    SetRendererBatchRoutine(BatchRendererKind::Particle, &ParticleSystemRenderer::RenderMultiple);
}

void CleanupParticleSystemRendererClass()
{
    SetRendererBatchRoutine(BatchRendererKind::Particle, nullptr);
}

ParticleSystem* SystemOf(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<ParticleSystem*>(gameObject->FindComponentExact(ParticleSystem::kClassID));
}

bool HasOwnRenderer(ParticleSystem& system)
{
    GameObject* gameObject = system.GetGameObject();
    return gameObject != nullptr && gameObject->FindComponentExact(ParticleSystemRenderer::kClassID) != nullptr;
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// The world position-and-rotation matrix of a component's transform (no scale).
Matrix4x4f PositionAndRotationMatrix(Component& component)
{
    Matrix4x4f matrix;
    if (Transform* transform = TransformOf(component))
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        matrix.SetTR(position, rotation);
    }
    return matrix;
}

// Calls f on every child system of `system`'s transform, in child order.
template <class F>
void ForEachChildSystem(ParticleSystem& system, F&& f)
{
    Transform* transform = TransformOf(system);
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->ChildAt(i);
        if (child == nullptr)
            continue;
        if (ParticleSystem* childSystem = SystemOf(child->GetGameObject()))
            f(*childSystem);
    }
}

bool CurrentCameraFacts(ParticleCameraFacts& facts)
{
    if (!HasCameraRegistry())
        return false;
    const Camera* camera = GetCameraRegistry().GetCurrentCamera();
    if (camera == nullptr)
        return false;
    facts.worldVelocity = camera->GetVelocity();
    facts.orthographic = camera->GetOrthographic();
    facts.farClip = camera->GetFar();
    facts.farPlaneWidth = camera->GetFarPlaneWidth();
    return true;
}

void* TempAllocate(size_t bytes)
{
    return MemoryAllocate(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
}

void TempFree(void* pointer)
{
    if (pointer != nullptr)
        MemoryFree(pointer, kMemTempAlloc);
}

bool IsDrawableRenderMode(int32_t mode)
{
    return mode >= static_cast<int32_t>(ParticleRenderMode::Billboard) &&
           mode <= static_cast<int32_t>(ParticleRenderMode::MeshParticles);
}

constexpr size_t kQuadBytes = 4 * sizeof(ParticleQuadVertex);
// The dynamic buffer's block of quads: four vertices each, the indices supplied by the device.
constexpr int kQuadsBlock = 2;
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode)
{
    for (MeshUserNode& node : m_MeshUserNodes)
        node.owner = this;
    SetVisibilitySwitch(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    for (MeshUserNode& node : m_MeshUserNodes)
        node.Unlink();
}

void ParticleSystemRenderer::RegisterClassCallbacks()
{
    ClassRegistration<ParticleSystemRenderer>::RegisterClassCallbacks(&InitializeParticleSystemRendererClass, nullptr,
                                                                      &CleanupParticleSystemRendererClass);
}

void ParticleSystemRenderer::RegisterMessageHandlers()
{
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete,
        [](Object* receiver, int32_t, const MessagePayload& payload) {
            static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(static_cast<Mesh*>(payload.value.pointer));
        },
        kOnDidModifyMeshDelete.parameterKind);
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    m_RenderMode = 0;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_SortMode = 0;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB::zero;
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written so that a value that is not a number becomes 0 as well.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_NormalDirection = m_NormalDirection > 0.0f ? std::min(m_NormalDirection, 1.0f) : 0.0f;
}

void ParticleSystemRenderer::Awaken(AwakeMode mode)
{
    Renderer::Awaken(mode);
    RebuildMeshCache();
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem()
{
    return SystemOf(GetGameObject());
}

// Mesh cache -------------------------------------------------------------------------------------

void ParticleSystemRenderer::RebuildMeshCache()
{
    // Every link leaves its list first, so a mesh that moved to another slot is not taken for
    // one the renderer still uses.
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshUserNodes[j].Unlink();
        m_MeshIndices[j].Clear();
    }
    int i = 0;
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        // A reference a damaged file points at an object of another class is no mesh.
        Mesh* mesh = dynamic_cast<Mesh*>(DereferenceInstanceID(m_Meshes[j].GetInstanceID()));
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        m_CachedMeshes[i] = mesh;
        DynamicArray<uint16_t>& indices = m_MeshIndices[i];
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        const uint16_t* source = mesh->GetSubMeshIndexPointer(0);
        if (source != nullptr && subMesh.indexCount > 0)
        {
            if (subMesh.topology == static_cast<int32_t>(MeshTopology::Triangles))
            {
                indices.ResizeUninitialized(subMesh.indexCount);
                std::memcpy(indices.data(), source, subMesh.indexCount * sizeof(uint16_t));
            }
            else if (subMesh.topology == static_cast<int32_t>(MeshTopology::TriangleStrip))
            {
                indices.ResizeUninitialized(3 * CountStripTriangles(source, subMesh.indexCount));
                ConvertStripToTriangles(source, subMesh.indexCount, indices.data());
            }
        }
        bool alreadyUser = false;
        for (int k = 0; k < i; ++k)
            alreadyUser = alreadyUser || m_CachedMeshes[k] == mesh;
        if (!alreadyUser)
            mesh->AddUser(m_MeshUserNodes[i]);
        ++i;
    }
}

void ParticleSystemRenderer::OnMeshDeleted(Mesh* mesh)
{
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        if (m_CachedMeshes[i] != nullptr && m_CachedMeshes[i] == mesh)
        {
            m_CachedMeshes[i] = nullptr;
            m_MeshUserNodes[i].Unlink();
        }
    }
}

// Scene ------------------------------------------------------------------------------------------

void ParticleSystemRenderer::QueuedUpdate()
{
    if (GetParticleSystem() != nullptr)
    {
        SetVisibilitySwitch(true);
        MarkBoundsDirty();
    }
    else
    {
        SetUpdateQueued(false);
    }
    Renderer::QueuedUpdate();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    Renderer::UpdateTransformInfo();
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    // Particle bounds follow the transform's position and rotation, never its scale.
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_LocalAABB = m_LocalBounds;
    m_WorldAABB = TransformAABBRotTrans(m_LocalBounds, position, rotation);
}

void ParticleSystemRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    if (ParticleSystem* system = SystemOf(GetGameObject()))
        system->RestoreFromCulling();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (ParticleSystem* system = SystemOf(GetGameObject()))
        system->CullIfInvisible();
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    m_LocalBounds = bounds;
    SetUpdateQueued(true);
}

void ParticleSystemRenderer::AccumulateBounds(ParticleSystem& system, Vector3f& min, Vector3f& max, bool first)
{
    if (!first && HasOwnRenderer(system))
        return;
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    AABB box((state.minAABB + state.maxAABB) * 0.5f, (state.maxAABB - state.minAABB) * 0.5f);
    const bool ownFrame = &system == GetParticleSystem();
    if (system.GetMainState().moveWithTransform && !ownFrame)
    {
        // A child's box is in its own frame: carried to the world before this renderer's frame.
        Vector3f position;
        Quaternionf rotation;
        if (Transform* transform = TransformOf(system))
        {
            transform->GetPositionAndRotation(position, rotation);
            box = TransformAABBRotTrans(box, position, rotation);
        }
    }
    if (!system.GetMainState().moveWithTransform || !ownFrame)
    {
        if (Transform* transform = TransformOf(*this))
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            box = InverseTransformAABBRotTrans(box, position, rotation);
        }
    }
    const Vector3f low = box.m_Center - box.m_Extent;
    const Vector3f high = box.m_Center + box.m_Extent;
    if (first)
    {
        min = low;
        max = high;
    }
    else
    {
        min = Vector3f(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
        max = Vector3f(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
    }
    ForEachChildSystem(system, [&](ParticleSystem& child) { AccumulateBounds(child, min, max, false); });
}

// Gathering --------------------------------------------------------------------------------------

size_t ParticleSystemRenderer::CountParticles(ParticleSystem& system, bool first)
{
    if (!first && HasOwnRenderer(system))
        return 0;
    size_t count = system.GetParticleCount();
    ForEachChildSystem(system, [&](ParticleSystem& child) { count += CountParticles(child, false); });
    return count;
}

void ParticleSystemRenderer::EnsureRotationAxes(ParticleSystem& system, bool first)
{
    if (!first && HasOwnRenderer(system))
        return;
    if (!system.GetParticles().GetUsesAxisOfRotation())
        system.GetParticles().SetUsesAxisOfRotation();
    if (!system.GetStagingParticles().GetUsesAxisOfRotation())
        system.GetStagingParticles().SetUsesAxisOfRotation();
    ForEachChildSystem(system, [&](ParticleSystem& child) { EnsureRotationAxes(child, false); });
}

void ParticleSystemRenderer::GatherParticles(size_t& count, ParticleBuffer& target, ParticleRenderData& renderData,
                                             ParticleSystem& system, bool first, bool withAxes)
{
    if (!first && HasOwnRenderer(system))
        return;
    ParticleBuffer& source = system.GetParticles();
    const size_t c = source.GetParticleCount();
    if (count + c > target.GetParticleCount())
        return;
    target.CopyFromBuffer(source, count, withAxes, false);
    if (system.GetMainState().moveWithTransform)
    {
        const Matrix4x4f matrix = PositionAndRotationMatrix(system);
        for (size_t i = count; i < count + c; ++i)
        {
            target.position[i] = matrix.MultiplyPoint3(target.position[i]);
            target.velocity[i] = matrix.MultiplyVector3(target.velocity[i]);
            target.animatedVelocity[i] = matrix.MultiplyVector3(target.animatedVelocity[i]);
            if (target.GetUsesAxisOfRotation())
                target.axisOfRotation[i] = matrix.MultiplyVector3(target.axisOfRotation[i]);
        }
    }
    system.UpdateModulesForRendering(target, renderData, count, count + c);
    count += c;
    ForEachChildSystem(system, [&](ParticleSystem& child) {
        GatherParticles(count, target, renderData, child, false, withAxes);
    });
}

// Drawing ----------------------------------------------------------------------------------------

void ParticleSystemRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    ParticleSystem::WaitForJobs();
    ParticleSystem* system = GetParticleSystem();
    if (system == nullptr || !HasCameraRegistry() || GetCameraRegistry().GetCurrentCamera() == nullptr)
        return;
    const size_t n = CountParticles(*system, true);
    if (n == 0)
        return;
    RenderSystem(*system, *this, channels, nullptr, n);
}

void ParticleSystemRenderer::RenderSystem(ParticleSystem& system, ParticleSystemRenderer& renderer,
                                          const ShaderChannelMap& channels, const SharedQuadBlock* shared, size_t n)
{
    ParticleCameraFacts camera;
    if (CurrentCameraFacts(camera))
        RenderSystemForCamera(system, renderer, channels, shared, n, camera);
}

void ParticleSystemRenderer::RenderSystemForCamera(ParticleSystem& system, ParticleSystemRenderer& renderer,
                                                   const ShaderChannelMap& channels, const SharedQuadBlock* shared,
                                                   size_t n, const ParticleCameraFacts& camera)
{
    GfxDevice* device = GetCurrentGfxDevice();
    const int32_t renderMode = renderer.m_RenderMode;
    if (device == nullptr || n == 0 || !IsDrawableRenderMode(renderMode))
        return;
    const bool meshMode = renderMode == static_cast<int32_t>(ParticleRenderMode::MeshParticles);
    ParticleBuffer& own = system.GetParticles();
    const bool gathered = n > own.GetParticleCount();
    if (!gathered)
        n = own.GetParticleCount();
    if (meshMode)
        EnsureRotationAxes(system, true);

    const Matrix4x4f view(device->GetViewMatrix());
    const Matrix4x4f systemMatrix = !gathered && system.GetMainState().moveWithTransform
                                        ? PositionAndRotationMatrix(system)
                                        : Matrix4x4f();
    ParticleRenderData renderData;
    renderData.capacity = n;
    renderData.colors = static_cast<ColorRGBA*>(TempAllocate(n * sizeof(ColorRGBA)));
    renderData.sizes = static_cast<float*>(TempAllocate(n * sizeof(float)));

    ParticleBuffer gatheredBuffer;
    uint8_t* gatheredBlock = nullptr;
    ParticleBuffer* particles = &own;
    if (gathered)
    {
        gatheredBlock = static_cast<uint8_t*>(TempAllocate(n * ParticleBuffer::GetMaxBytesPerParticle()));
        if (meshMode)
            gatheredBuffer.SetUsesAxisOfRotation();
        gatheredBuffer.AttachExternalStorage(gatheredBlock, n);
        size_t k = 0;
        GatherParticles(k, gatheredBuffer, renderData, system, true, meshMode);
        SortParticles(view, gatheredBuffer, renderer.m_SortMode, &renderData, true);
        particles = &gatheredBuffer;
    }
    else
    {
        Matrix4x4f sortMatrix;
        MultiplyAffineMatrices(view, systemMatrix, sortMatrix);
        SortParticles(sortMatrix, own, renderer.m_SortMode, nullptr, false);
        system.UpdateModulesForRendering(own, renderData, 0, n);
    }

    int32_t tilesX = 1;
    int32_t tilesY = 1;
    system.GetNumTiles(tilesX, tilesY);
    const ParticleDrawParams params =
        ComputeParticleDrawParams(renderer, view, camera, tilesX, tilesY, renderData.sheetFrames != nullptr);
    Matrix4x4f modelView;
    MultiplyAffineMatrices(view, systemMatrix, modelView);
    Matrix4x4f viewInverse;
    Matrix4x4f::InvertAffine(view, viewInverse);

    if (meshMode)
    {
        DrawMeshParticles(renderer, *particles, renderData, n, channels, view, systemMatrix);
    }
    else if (shared != nullptr)
    {
        auto* out = reinterpret_cast<ParticleQuadVertex*>(shared->vertices + shared->firstQuad * kQuadBytes);
        GenerateQuads(params, modelView, viewInverse, *particles, renderData, out, 0, n, renderMode);
    }
    else
    {
        DynamicVBO& vbo = device->GetDynamicVBO();
        for (size_t from = 0; from < n;)
        {
            const size_t k = std::min(n - from, kMaxQuadsPerBlock);
            const uint32_t vertexCount = static_cast<uint32_t>(4 * k);
            void* vertices = nullptr;
            void* noIndices = nullptr;
            if (!vbo.AcquireBlock(kParticleQuadChannelMask, vertexCount, 0, kQuadsBlock, &vertices, &noIndices) ||
                vertices == nullptr)
                break;
            GenerateQuads(params, modelView, viewInverse, *particles, renderData,
                          static_cast<ParticleQuadVertex*>(vertices), from, k, renderMode);
            vbo.ReleaseBlock(vertexCount, 0);
            device->SetViewMatrix(Matrix4x4f());
            device->SetWorldMatrix(Matrix4x4f());
            vbo.DrawBlock(channels);
            device->SetViewMatrix(view);
            from += k;
        }
    }

    TempFree(gatheredBlock);
    TempFree(renderData.colors);
    TempFree(renderData.sizes);
    TempFree(renderData.sheetFrames);
}

void ParticleSystemRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const MaterialPass& pass)
{
    if (pass.channels == nullptr || instances == nullptr)
        return;
    ParticleSystem::WaitForJobs();
    size_t groupStart = 0;
    size_t total = 0;
    size_t e = 0;
    while (e < count)
    {
        auto* renderer = dynamic_cast<ParticleSystemRenderer*>(instances[e].renderer);
        ParticleSystem* system = renderer != nullptr ? renderer->GetParticleSystem() : nullptr;
        if (system == nullptr)
        {
            ++e;
            continue;
        }
        const size_t c = CountParticles(*system, true);
        if (total + c <= kMaxQuadsPerBlock)
        {
            total += c;
            ++e;
        }
        else if (total > 0)
        {
            RenderBatchGroup(instances + groupStart, e - groupStart, total, *pass.channels);
            groupStart = e;
            total = 0;
        }
        else
        {
            RenderBatchGroup(instances + e, 1, c, *pass.channels);
            groupStart = e + 1;
            total = 0;
            ++e;
        }
    }
    if (groupStart < count && total > 0)
        RenderBatchGroup(instances + groupStart, count - groupStart, total, *pass.channels);
}

void ParticleSystemRenderer::RenderBatchGroup(const BatchInstance* instances, size_t count, size_t total,
                                              const ShaderChannelMap& channels)
{
    GfxDevice* device = GetCurrentGfxDevice();
    ParticleCameraFacts camera;
    if (device == nullptr || count == 0 || !CurrentCameraFacts(camera))
        return;
    if (auto* first = dynamic_cast<ParticleSystemRenderer*>(instances[0].renderer))
    {
        if (const CustomPropertyBlock* properties = first->GetCustomProperties())
            ApplyCustomPropertiesToDevice(*properties);
    }
    const Matrix4x4f view(device->GetViewMatrix());
    DynamicVBO& vbo = device->GetDynamicVBO();
    const bool useShared = total <= kMaxQuadsPerBlock;
    SharedQuadBlock shared;
    const uint32_t vertexCount = static_cast<uint32_t>(4 * total);
    if (useShared)
    {
        void* vertices = nullptr;
        void* noIndices = nullptr;
        if (!vbo.AcquireBlock(kParticleQuadChannelMask, vertexCount, 0, kQuadsBlock, &vertices, &noIndices) ||
            vertices == nullptr)
            return;
        shared.vertices = static_cast<uint8_t*>(vertices);
        // A renderer that writes no quads (a render mode outside the generators) leaves them
        // empty instead of leaving what the buffer held.
        std::memset(shared.vertices, 0, total * kQuadBytes);
    }
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i)
    {
        auto* renderer = dynamic_cast<ParticleSystemRenderer*>(instances[i].renderer);
        ParticleSystem* system = renderer != nullptr ? renderer->GetParticleSystem() : nullptr;
        if (system == nullptr)
            continue;
        size_t c = CountParticles(*system, true);
        if (useShared)
            c = std::min(c, total - offset);
        if (c == 0)
            continue;
        shared.firstQuad = offset;
        RenderSystem(*system, *renderer, channels, useShared ? &shared : nullptr, c);
        offset += c;
    }
    if (!useShared)
        return;
    vbo.ReleaseBlock(vertexCount, 0);
    device->SetViewMatrix(Matrix4x4f());
    device->SetWorldMatrix(Matrix4x4f());
    vbo.DrawBlock(channels);
    if (count >= 2)
        device->AddBatchingStats(static_cast<int>(2 * total), static_cast<int>(4 * total), static_cast<int>(count));
    device->SetViewMatrix(view);
}
