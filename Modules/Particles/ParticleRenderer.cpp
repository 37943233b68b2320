#include "Modules/Particles/ParticleRenderer.h"

#include "Modules/Particles/ParticleEmitter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ParticleRenderer)

namespace
{
constexpr float kHalfSqrt2 = 0.70710677f;
// The dynamic buffer's block of quads: four vertices each, the indices supplied by the device.
constexpr int kQuadsBlock = 2;

// Sorts particles by ascending key with a gnome sort, which is quick on the nearly sorted order
// the previous frame left.
void GnomeSort(float* keys, Particle* particles, size_t count)
{
    size_t i = 0;
    while (i + 1 < count)
    {
        if (keys[i] > keys[i + 1])
        {
            std::swap(keys[i], keys[i + 1]);
            std::swap(particles[i], particles[i + 1]);
            i = i == 0 ? 1 : i - 1;
        }
        else
        {
            ++i;
        }
    }
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererLegacyParticle, label, mode)
{
    SetVisibilitySwitch(false);
}

ParticleRenderer::~ParticleRenderer()
{
    FreeUVFrames();
}

void ParticleRenderer::RegisterClassCallbacks()
{
    ClassRegistration<ParticleRenderer>::RegisterClassCallbacks();
}

void ParticleRenderer::Reset()
{
    Renderer::Reset();
    m_CameraVelocityScale = 0.0f;
    m_StretchParticles = 0;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written so that values that are not numbers become 0 as well.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_UVAnimation.xTile = m_UVAnimation.xTile < 2 ? 1 : m_UVAnimation.xTile;
    m_UVAnimation.yTile = m_UVAnimation.yTile < 2 ? 1 : m_UVAnimation.yTile;
    m_UVAnimation.cycles = m_UVAnimation.cycles > 0.0f ? m_UVAnimation.cycles : 0.0f;
}

void ParticleRenderer::Awaken(AwakeMode mode)
{
    Renderer::Awaken(mode);
    RebuildUVFrames();
}

void ParticleRenderer::FreeUVFrames()
{
    if (m_UVFrames != nullptr)
        MemoryFree(m_UVFrames, kMemParticles);
    m_UVFrames = nullptr;
    m_NumUVFrames = 0;
}

void ParticleRenderer::RebuildUVFrames()
{
    FreeUVFrames();
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    const int64_t x = m_UVAnimation.xTile;
    const int64_t y = m_UVAnimation.yTile;
    // A sheet of more frames than a particle could ever show (a damaged file) keeps one image.
    const int64_t count = x * y;
    if (count <= 1 || count > int64_t(1) << 20)
        return;
    m_UVFrames = static_cast<UVFrame*>(
        MemoryAllocate(static_cast<size_t>(count) * sizeof(UVFrame), 16, kMemParticles, 0, __FILE__, __LINE__));
    if (m_UVFrames == nullptr)
        return;
    m_NumUVFrames = static_cast<uint32_t>(count);
    const float width = 1.0f / static_cast<float>(x);
    const float height = 1.0f / static_cast<float>(y);
    for (int64_t i = 0; i < count; ++i)
    {
        // Row-major from the top row of the texture.
        m_UVFrames[i] = UVFrame{width * static_cast<float>(i % x), 1.0f - height - height * static_cast<float>(i / x),
                                width, height};
    }
}

ParticleEmitter* ParticleRenderer::GetEmitter()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleEmitter*>(gameObject->FindComponentDerivedFrom(ParticleEmitter::kClassID))
                                 : nullptr;
}

// Scene ------------------------------------------------------------------------------------------

void ParticleRenderer::QueuedUpdate()
{
    if (ParticleEmitter* emitter = GetEmitter())
    {
        const bool hasParticles = !emitter->GetParticles().empty();
        SetVisibilitySwitch(hasParticles);
        if (hasParticles)
            MarkBoundsDirty();
    }
    else
    {
        SetUpdateQueued(false);
    }
    Renderer::QueuedUpdate();
}

AABB ParticleRenderer::CalculateParticleBounds(ParticleEmitter& emitter) const
{
    const ParticleEmitterInfo& info = emitter.GetInfo();
    Vector3f low = info.boundsMin;
    Vector3f high = info.boundsMax;
    if (m_StretchParticles == static_cast<int32_t>(LegacyStretchMode::StretchedBehind))
    {
        for (const Particle& p : emitter.GetParticles())
        {
            const float speedSquared = SqrMagnitude(p.velocity);
            if (!(speedSquared > 1e-5f))
                continue;
            const Vector3f tail =
                p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speedSquared));
            low = Vector3f(std::min(low.x, tail.x), std::min(low.y, tail.y), std::min(low.z, tail.z));
            high = Vector3f(std::max(high.x, tail.x), std::max(high.y, tail.y), std::max(high.z, tail.z));
        }
    }
    const float grow = info.maxParticleSize * kHalfSqrt2;
    low -= Vector3f(grow, grow, grow);
    high += Vector3f(grow, grow, grow);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void ParticleRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        m_TransformType = transform->CalculateWorldMatrix(m_WorldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr)
    {
        m_LocalAABB = m_WorldAABB = AABB::zero;
        return;
    }
    // The transform's scale does not enter the particles' bounds.
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const AABB box = CalculateParticleBounds(*emitter);
    if (emitter->GetInfo().useWorldSpace)
    {
        m_WorldAABB = box;
        m_LocalAABB = InverseTransformAABBRotTrans(box, position, rotation);
    }
    else
    {
        m_LocalAABB = box;
        m_WorldAABB = TransformAABBRotTrans(box, position, rotation);
    }
}

// Drawing ----------------------------------------------------------------------------------------

void ParticleRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    ParticleEmitter* emitter = GetEmitter();
    GfxDevice* device = GetCurrentGfxDevice();
    if (emitter == nullptr || emitter->GetParticles().empty() || device == nullptr || !HasCameraRegistry())
        return;
    const Camera* camera = GetCameraRegistry().GetCurrentCamera();
    if (camera == nullptr)
        return;
    ParticleArray& particles = emitter->GetParticles();
    const size_t count = particles.size();
    const bool worldSpace = emitter->GetInfo().useWorldSpace;
    Transform* transform = TransformOf(*emitter);

    LegacyQuadParams params;
    params.mode = m_StretchParticles;
    if (params.mode == static_cast<int32_t>(LegacyStretchMode::HorizontalBillboard))
    {
        params.axis1 = Vector3f(1.0f, 0.0f, 0.0f);
        params.axis2 = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (params.mode == static_cast<int32_t>(LegacyStretchMode::VerticalBillboard))
    {
        GameObject* cameraObject = const_cast<Camera*>(camera)->GetGameObject();
        Transform* cameraTransform = cameraObject != nullptr ? cameraObject->GetTransform() : nullptr;
        const Vector3f forward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                                            : Vector3f(0.0f, 0.0f, 1.0f);
        const Vector3f across(forward.z, 0.0f, -forward.x);
        const float length = Magnitude(across);
        params.axis1 = length > 1e-5f ? across / length : Vector3f();
        params.axis2 = Vector3f(0.0f, 1.0f, 0.0f);
    }

    const Matrix4x4f view(device->GetViewMatrix());
    if (worldSpace || transform == nullptr)
    {
        params.modelView = view;
        params.cameraVelocity = camera->GetVelocity();
    }
    else
    {
        MultiplyAffineMatrices(view, transform->GetWorldRTMatrix(), params.modelView);
        params.cameraVelocity = transform->InverseTransformDirection(camera->GetVelocity());
    }
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.velocityScale = m_VelocityScale;
    params.lengthScale = m_LengthScale;
    const float limit = camera->GetFarPlaneWidth() * m_MaxParticleSize;
    if (camera->GetOrthographic())
    {
        params.sizeOffset = limit;
    }
    else
    {
        params.sizeSlope = -limit / camera->GetFar();
    }

    if (params.mode == static_cast<int32_t>(LegacyStretchMode::SortedBillboard))
    {
        DynamicArray<float>& keys = m_SortKeys;
        if (keys.size() < count)
            keys.ResizeUninitialized(count);
        const Matrix4x4f& m = params.modelView;
        const Vector3f row(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
        if (keys.size() >= count)
        {
            for (size_t i = 0; i < count; ++i)
                keys[i] = Dot(row, particles[i].position);
            GnomeSort(keys.data(), particles.data(), count);
        }
    }

    params.frames = m_UVFrames;
    params.frameCount = m_NumUVFrames;
    const float framesOverLife = static_cast<float>(m_NumUVFrames) * m_UVAnimation.cycles;
    params.framesOverLife = framesOverLife < 4294967040.0f && framesOverLife > 0.0f ? static_cast<uint32_t>(framesOverLife) : 0u;

    DynamicVBO& vbo = device->GetDynamicVBO();
    const uint32_t vertexCount = static_cast<uint32_t>(4 * count);
    void* vertices = nullptr;
    void* noIndices = nullptr;
    if (!vbo.AcquireBlock(kLegacyParticleChannelMask, vertexCount, 0, kQuadsBlock, &vertices, &noIndices) ||
        vertices == nullptr)
        return;
    WriteLegacyParticleQuads(params, particles.data(), count, static_cast<LegacyParticleVertex*>(vertices));
    vbo.ReleaseBlock(vertexCount, 0);
    device->SetViewMatrix(Matrix4x4f());
    device->SetWorldMatrix(Matrix4x4f());
    if (const CustomPropertyBlock* properties = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*properties);
    vbo.DrawBlock(channels);
    device->SetViewMatrix(view);
}
