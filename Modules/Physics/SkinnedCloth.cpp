#include "Modules/Physics/SkinnedCloth.h"

#include "Modules/Physics/ClothRandom.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <cstring>

static_assert(sizeof(ClothConstrainCoefficients) == sizeof(NxClothConstrainCoefficients));

namespace
{
Vector3f ReadSkinVector(const uint8_t* base, int32_t stride, uint32_t index)
{
    Vector3f value;
    std::memcpy(&value, base + static_cast<size_t>(index) * static_cast<size_t>(stride), sizeof(value));
    return value;
}

void WriteSkinVector(uint8_t* base, int32_t stride, uint32_t index, const Vector3f& value)
{
    std::memcpy(base + static_cast<size_t>(index) * static_cast<size_t>(stride), &value, sizeof(value));
}
} // namespace

SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode) : Cloth(label, mode)
{
}

SkinnedCloth::~SkinnedCloth()
{
    m_LateNode.Unlink();
    // The game object may be half gone by now: the renderer was let go of before.
    Cloth::ReleaseCloth();
}

void SkinnedCloth::WillDestroyComponent()
{
    Base::WillDestroyComponent();
    LinkRenderer(false);
}

void SkinnedCloth::RegisterClassCallbacks()
{
    ClassRegistration<SkinnedCloth>::RegisterClassCallbacks();
}

void SkinnedCloth::Reset()
{
    Base::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_LateNode, -1);
}

void SkinnedCloth::RemoveFromManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
}

SkinnedMeshRenderer* SkinnedCloth::FindRenderer()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr
               ? static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentExact(SkinnedMeshRenderer::kClassID))
               : nullptr;
}

void SkinnedCloth::LinkRenderer(bool link)
{
    if (SkinnedMeshRenderer* renderer = FindRenderer())
    {
        if (link)
            renderer->SetCloth(AsHandle());
        else if (renderer->GetCloth() == AsHandle())
            renderer->SetCloth(nullptr);
    }
}

Vector3f SkinnedCloth::RootPosition()
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    Transform* root = renderer != nullptr ? renderer->GetRootBoneOrSelf() : nullptr;
    return root != nullptr ? root->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void SkinnedCloth::Create()
{
    ReleaseCloth();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || renderer->GetMeshReference().GetInstanceID() == 0)
        return;
    m_LastRootPosition = RootPosition();
    m_LastRootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    LinkRenderer(true);
    m_Mesh = renderer->GetMeshReference();
    if (!SetupMeshData(false, true, 1))
        return;
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    NxScene* scene = manager != nullptr ? manager->GetClothScene() : nullptr;
    if (scene == nullptr)
        return;
    NxClothDesc desc;
    if (!SetupClothDesc(desc, false))
        return;
    desc.flags |= kNoCollisionFlag;
    m_KitCloth = scene->createCloth(desc);
    if (m_KitCloth == nullptr)
    {
        GetDynamicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    m_ClothScene = scene;
    ApplyCoefficients();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    m_OutStride = 0;
}

void SkinnedCloth::ReleaseCloth()
{
    Base::ReleaseCloth();
    LinkRenderer(false);
}

void SkinnedCloth::ApplyCoefficients()
{
    m_Coefficients.resize(m_VertexCount);
    if (m_KitCloth == nullptr)
        return;
    static_assert(sizeof(ClothConstrainCoefficients) == 16);
    if (m_Fade == 1.0f)
    {
        m_KitCloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(m_Coefficients.data()),
                                             16);
        return;
    }
    std::vector<ClothConstrainCoefficients> faded = m_Coefficients;
    for (ClothConstrainCoefficients& coefficient : faded)
        coefficient.maxDistance *= m_Fade;
    m_KitCloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(faded.data()), 16);
}

void SkinnedCloth::SetSkinnedBuffers(void* positions, void* normals, void* tangents, int32_t stride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || positions == nullptr)
        return;
    Mesh* mesh = renderer->GetMesh();
    if (renderer->GetMeshReference() != m_Mesh || mesh == nullptr || mesh->GetVertexCount() != GetMeshVertexCount())
        Create();
    if (m_KitCloth == nullptr)
        return;
    Transform* root = renderer->GetRootBoneOrSelf();
    QuaternionToMatrix3x3(Conjugate(root != nullptr ? root->GetRotation() : Quaternionf::identity()), m_RootRotation);
    const auto* skinned = static_cast<const uint8_t*>(positions);
    const auto* skinnedNormals = static_cast<const uint8_t*>(normals);
    const uint32_t count = std::min<uint32_t>(GetMeshVertexCount(), static_cast<uint32_t>(m_MeshToSimulated.size()));
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t at = m_MeshToSimulated[i];
        m_Positions[at] = ReadSkinVector(skinned, stride, i);
        if (skinnedNormals != nullptr)
            m_Normals[at] = ReadSkinVector(skinnedNormals, stride, i);
    }
    if (m_PlaceAtSkin)
    {
        m_PlaceAtSkin = false;
        m_KitCloth->setPositions(m_Positions.data(), 12);
    }
    m_KitCloth->setConstrainPositions(m_Positions.data(), 12);
    if (skinnedNormals != nullptr)
        m_KitCloth->setConstrainNormals(m_Normals.data(), 12);
    m_OutPositions = static_cast<uint8_t*>(positions);
    m_OutNormals = static_cast<uint8_t*>(normals);
    m_OutTangents = static_cast<uint8_t*>(tangents);
    m_OutStride = stride;
}

void SkinnedCloth::WriteBackResults()
{
    if (m_OutPositions == nullptr)
        return;
    const uint32_t count = std::min<uint32_t>(GetMeshVertexCount(), static_cast<uint32_t>(m_MeshToSimulated.size()));
    for (uint32_t v = 0; v < m_VertexCount; ++v)
    {
        m_Positions[v] = m_RootRotation.MultiplyVector3(m_Positions[v]);
        m_Normals[v] = m_RootRotation.MultiplyVector3(m_Normals[v]);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t from = m_MeshToSimulated[i];
        WriteSkinVector(m_OutPositions, m_OutStride, i, m_Positions[from]);
        if (m_OutNormals != nullptr)
            WriteSkinVector(m_OutNormals, m_OutStride, i, m_Normals[from]);
        if (m_OutTangents != nullptr)
        {
            const Vector3f tangent = ReadSkinVector(m_OutTangents, m_OutStride, i);
            WriteSkinVector(m_OutTangents, m_OutStride, i, m_RootRotation.MultiplyVector3(tangent));
        }
    }
}

void SkinnedCloth::LateUpdate()
{
    if (m_KitCloth == nullptr)
        return;
    ClothRandom& random = GetClothRandom();
    Vector3f acceleration = m_ExternalAcceleration;
    acceleration.x += random.Symmetric(m_RandomAcceleration.x);
    acceleration.y += random.Symmetric(m_RandomAcceleration.y);
    acceleration.z += random.Symmetric(m_RandomAcceleration.z);
    const TimeManager& time = GetTimeManager();
    const float inverseDelta = time.GetInvDeltaTime();
    const Vector3f root = RootPosition();
    const Vector3f velocity = (m_LastRootPosition - root) * inverseDelta;
    const float speed = Magnitude(velocity);
    acceleration += velocity * speed * m_WorldVelocityScale -
                    (m_LastRootVelocity - velocity) * inverseDelta * m_WorldAccelerationScale;
    m_LastRootPosition = root;
    m_LastRootVelocity = velocity;
    m_LastAcceleration = acceleration;
    m_KitCloth->setExternalAcceleration({acceleration.x, acceleration.y, acceleration.z});

    if (m_Fade != m_FadeTarget)
    {
        if (m_FadeTime == 0.0f)
            m_Fade = m_FadeTarget;
        else
        {
            const float step = time.GetDeltaTime() / m_FadeTime;
            m_Fade = m_Fade < m_FadeTarget ? std::min(m_Fade + step, m_FadeTarget) : std::max(m_Fade - step, m_FadeTarget);
        }
    }
    ApplyCoefficients();
    if (m_Fade == 0.0f && m_FadeTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Base::SetEnabled(enabled);
    if (enabled)
    {
        m_Fade = 0.0f;
        m_FadeTarget = 1.0f;
        m_FadeTime = 0.1f;
        m_PlaceAtSkin = true;
        LinkRenderer(true);
        m_LastRootPosition = RootPosition();
        m_LastRootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
        LinkRenderer(false);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SkinnedCloth)
