#include "Modules/Physics/Cloth.h"

#include "Modules/Physics/ClothRandom.h"
#include "Modules/Physics/MemoryStream.h"
#include "Modules/Physics/MeshCollider.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxClothMesh.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace
{
ClothRandom s_ClothRandom = ClothRandom::Seeded();

void LogClothError(const char* message, int32_t instanceID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

template <class T>
StridedChannel<const T> MeshChannel(const Mesh& mesh, ShaderChannel channel)
{
    return mesh.GetVertexData().ChannelBegin<const T>(static_cast<int>(channel));
}

uint32_t PackColor(const ColorRGBA& color)
{
    uint32_t packed;
    static_assert(sizeof(ColorRGBA) == sizeof(packed));
    std::memcpy(&packed, &color, sizeof(packed));
    return packed;
}
} // namespace

ClothRandom& GetClothRandom()
{
    return s_ClothRandom;
}

void ResetClothRandom()
{
    s_ClothRandom = ClothRandom::Seeded();
}

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Cloth::~Cloth()
{
    // Subclasses release their own kit cloth; this only catches what is left.
    if (m_KitCloth != nullptr)
        Cloth::ReleaseCloth();
}

void Cloth::RegisterClassCallbacks()
{
    ClassRegistration<Cloth>::RegisterClassCallbacks(&Cloth::InitializeClass, nullptr, &Cloth::CleanupClass);
}

void Cloth::InitializeClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Register(&ResetClothRandom);
}

void Cloth::CleanupClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Unregister(&ResetClothRandom);
}

void Cloth::Reset()
{
    Base::Reset();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

float Cloth::Bounded(float value, bool aboveZero, bool atMostOne)
{
    // A NaN read from a file counts as below the range, so no setter lets one through.
    if (aboveZero ? !(value > 0.0f) : !(value >= 0.0f))
    {
        LogClothError(aboveZero ? "value must be greater than 0" : "value must be greater than or equal to 0", 0);
        return 0.0f;
    }
    if (atMostOne && value > 1.0f)
    {
        LogClothError("value must be smaller than or equal to 1", 0);
        return 1.0f;
    }
    return value;
}

bool Cloth::StoreSetting(float& field, float value, bool aboveZero, bool atMostOne)
{
    value = Bounded(value, aboveZero, atMostOne);
    if (value == field)
        return false;
    field = value;
    m_NeedsWake = true;
    return true;
}

void Cloth::SetKitFlag(uint32_t flag, bool on)
{
    const uint32_t flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(on ? flags | flag : flags & ~flag);
}

void Cloth::SetBendingStiffness(float value)
{
    StoreSetting(m_BendingStiffness, value, false, true);
    if (m_KitCloth == nullptr)
        return;
    if (m_BendingStiffness > 0.0f)
        m_KitCloth->setBendingStiffness(m_BendingStiffness);
    SetKitFlag(kBendingFlag, m_BendingStiffness > 0.0f);
}

void Cloth::SetStretchingStiffness(float value)
{
    StoreSetting(m_StretchingStiffness, value, true, true);
    if (m_KitCloth != nullptr)
        m_KitCloth->setStretchingStiffness(m_StretchingStiffness);
}

void Cloth::SetDamping(float value)
{
    StoreSetting(m_Damping, value, false, true);
    if (m_KitCloth == nullptr)
        return;
    if (m_Damping > 0.0f)
        m_KitCloth->setDampingCoefficient(m_Damping);
    SetKitFlag(kDampingFlag, m_Damping > 0.0f);
}

void Cloth::SetThickness(float value)
{
    StoreSetting(m_Thickness, value, true, false);
    if (m_KitCloth == nullptr)
        return;
    m_KitCloth->setThickness(m_Thickness);
    m_KitCloth->setSelfCollisionThickness(m_Thickness);
}

void Cloth::SetUseGravity(bool value)
{
    if (value != m_UseGravity)
        m_NeedsWake = true;
    m_UseGravity = value;
    if (m_KitCloth != nullptr)
        SetKitFlag(kGravityFlag, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (value != m_SelfCollision)
        m_NeedsWake = true;
    m_SelfCollision = value;
    if (m_KitCloth != nullptr)
        SetKitFlag(kSelfCollisionFlag, value);
}

void Cloth::Awaken(AwakeMode mode)
{
    if (m_KitCloth != nullptr)
    {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Base::Awaken(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        ReleaseCloth();
    else if (m_KitCloth != nullptr)
        m_NeedsWake = true;
    else
        Create();
    if (!GetEnabled() || m_SuspendCount != 0)
        Sleep();
}

void Cloth::Deactivate(int32_t mode)
{
    Base::Deactivate(mode);
    ReleaseCloth();
}

void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Base::SetEnabled(enabled);
    SetSuspended(!enabled);
}

void Cloth::SetSuspended(bool suspended)
{
    m_SuspendCount += suspended ? 1 : -1;
    if (m_KitCloth == nullptr)
        return;
    if (m_SuspendCount != 0)
        Sleep();
    else
        Wake();
}

void Cloth::Sleep()
{
    if (m_KitCloth == nullptr || m_KitCloth->isSleeping())
        return;
    m_Asleep = true;
    m_KitCloth->putToSleep();
}

void Cloth::Wake()
{
    if (!m_Asleep)
        return;
    m_Asleep = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->wakeUp(kWakeCounter);
}

void Cloth::ReleaseCloth()
{
    if (m_KitCloth != nullptr)
    {
        NxClothMesh* mesh = m_KitCloth->getClothMesh();
        m_ClothScene->releaseCloth(*m_KitCloth);
        if (NxPhysicsSDK* sdk = GetDynamicsSDK())
            sdk->releaseClothMesh(*mesh);
    }
    m_KitCloth = nullptr;
    m_ClothScene = nullptr;
    m_VertexCount = m_KitVertexCount = m_RenderVertexCount = 0;
    m_IndexCount = m_KitIndexCount = m_RenderIndexCount = 0;
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth == nullptr)
        return;
    ClothRandom& random = GetClothRandom();
    const float x = random.Symmetric(m_RandomAcceleration.x);
    const float y = random.Symmetric(m_RandomAcceleration.y);
    const float z = random.Symmetric(m_RandomAcceleration.z);
    const Vector3f acceleration = m_ExternalAcceleration + Vector3f(x, y, z);
    m_KitCloth->setExternalAcceleration({acceleration.x, acceleration.y, acceleration.z});
    if (m_NeedsWake && !m_Asleep)
        m_KitCloth->wakeUp(kWakeCounter);
    m_NeedsWake = false;
}

bool Cloth::SetupMeshData(bool toWorld, bool keepSeams, int tearMultiplier)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
        return false;
    std::vector<Vector3f> welded;
    std::vector<uint16_t> indices;
    std::vector<int32_t> remap;
    if (!MeshCollider::ExtractCollisionData(*mesh, welded, indices, remap))
        return false;
    const uint32_t meshCount = mesh->GetVertexCount();
    m_MeshVertexCount = meshCount;
    m_VertexCount = static_cast<uint32_t>(welded.size());
    m_IndexCount = static_cast<uint32_t>(indices.size());
    m_MeshToSimulated.resize(meshCount);
    for (uint32_t i = 0; i < meshCount; ++i)
        m_MeshToSimulated[i] = static_cast<uint16_t>(remap.empty() ? i : static_cast<uint32_t>(remap[i]));

    // Seams: vertices welded together whose uvs or colours differ. Each is compared with the
    // first mesh vertex of its welded vertex.
    const StridedChannel<const Vector2f> uv0 = MeshChannel<Vector2f>(*mesh, ShaderChannel::TexCoord0);
    const StridedChannel<const Vector2f> uv1 = MeshChannel<Vector2f>(*mesh, ShaderChannel::TexCoord1);
    const StridedChannel<const ColorRGBA> colors = MeshChannel<ColorRGBA>(*mesh, ShaderChannel::Color);
    const StridedChannel<const Vector3f> normals = MeshChannel<Vector3f>(*mesh, ShaderChannel::Normal);
    const StridedChannel<const Vector4f> tangents = MeshChannel<Vector4f>(*mesh, ShaderChannel::Tangent);
    bool seams = keepSeams;
    std::vector<int32_t> first(m_VertexCount, -1);
    for (uint32_t i = 0; i < meshCount && !seams; ++i)
    {
        int32_t& owner = first[m_MeshToSimulated[i]];
        if (owner < 0)
        {
            owner = static_cast<int32_t>(i);
            continue;
        }
        const auto o = static_cast<size_t>(owner);
        seams = (uv0 && !(uv0[i] == uv0[o])) || (uv1 && !(uv1[i] == uv1[o])) ||
                (colors && PackColor(colors[i]) != PackColor(colors[o]));
    }
    m_WeldMap.clear();
    if (seams)
        m_WeldMap.assign(m_MeshToSimulated.begin(), m_MeshToSimulated.end());

    const auto multiplier = static_cast<uint32_t>(std::max(tearMultiplier, 1));
    const size_t vertexRoom = std::max<size_t>({m_VertexCount, m_KitVertexCount, multiplier * m_VertexCount});
    m_Positions.assign(vertexRoom, Vector3f(0.0f, 0.0f, 0.0f));
    m_Normals.assign(vertexRoom, Vector3f(0.0f, 0.0f, 0.0f));
    std::copy(welded.begin(), welded.end(), m_Positions.begin());
    m_Indices.assign(std::max<size_t>(m_IndexCount, multiplier * m_IndexCount), 0);
    std::copy(indices.begin(), indices.end(), m_Indices.begin());
    m_ParentIndices.assign(multiplier >= 2 ? vertexRoom : 0, 0);
    m_KitParentCount = 0;

    if (!seams || keepSeams)
    {
        m_DrawnPositions = &m_Positions;
        m_DrawnNormals = &m_Normals;
        m_DrawnIndices = &m_Indices;
        m_RenderVertexCount = m_VertexCount;
        m_RenderIndexCount = m_IndexCount;
    }
    else
    {
        std::vector<int32_t> triangles;
        mesh->GetAllTriangles(triangles);
        m_RenderIndices.assign(triangles.size() + (multiplier - 1) * m_IndexCount, 0);
        for (size_t i = 0; i < triangles.size(); ++i)
            m_RenderIndices[i] = static_cast<uint16_t>(triangles[i]);
        m_RenderPositions.assign(meshCount + (multiplier - 1) * m_VertexCount, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderNormals.assign(m_RenderPositions.size(), Vector3f(0.0f, 0.0f, 0.0f));
        m_DrawnPositions = &m_RenderPositions;
        m_DrawnNormals = &m_RenderNormals;
        m_DrawnIndices = &m_RenderIndices;
        m_RenderVertexCount = meshCount;
        m_RenderIndexCount = static_cast<uint32_t>(triangles.size());
    }

    if (normals)
    {
        for (uint32_t i = 0; i < meshCount; ++i)
            m_Normals[m_MeshToSimulated[i]] = normals[i];
    }
    else
        ReportLogMessage("Cloth simulation requires normals!", 0, __FILE__, __LINE__, kLogModeWarning,
                         mesh->GetInstanceID());

    // Per render vertex: the mesh vertex itself with seams, else one mesh vertex of each welded one.
    std::vector<uint32_t> source(m_RenderVertexCount);
    for (uint32_t v = 0; v < m_RenderVertexCount; ++v)
        source[v] = v;
    if (m_WeldMap.empty() && !keepSeams)
        for (uint32_t i = meshCount; i-- > 0;)
            source[m_MeshToSimulated[i]] = i;
    if (!keepSeams)
    {
        const auto fill = [&](auto& out, const auto& channel, auto convert) {
            out.clear();
            if (!channel)
                return;
            out.resize(m_RenderVertexCount);
            for (uint32_t v = 0; v < m_RenderVertexCount; ++v)
                out[v] = convert(channel[source[v]]);
        };
        fill(m_UV0, uv0, [](const Vector2f& v) { return v; });
        fill(m_UV1, uv1, [](const Vector2f& v) { return v; });
        fill(m_Colors, colors, [](const ColorRGBA& c) { return PackColor(c); });
        fill(m_Tangents, tangents, [](const Vector4f& t) { return t; });
    }

    if (toWorld)
    {
        Transform* transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
        if (transform != nullptr)
        {
            const Matrix4x4f toWorldMatrix = transform->GetLocalToWorldMatrix();
            const Quaternionf rotation = transform->GetRotation();
            for (uint32_t i = 0; i < m_VertexCount; ++i)
            {
                m_Positions[i] = toWorldMatrix.MultiplyPoint3(m_Positions[i]);
                m_Normals[i] = RotateVectorByQuat(rotation, m_Normals[i]);
            }
            for (Vector4f& tangent : m_Tangents)
            {
                Vector3f turned = RotateVectorByQuat(rotation, Vector3f(tangent.x, tangent.y, tangent.z));
                const float length = Magnitude(turned);
                turned = length < 1e-5f ? Vector3f(0.0f, 0.0f, 0.0f) : turned / length;
                tangent = Vector4f(turned.x, turned.y, turned.z, tangent.w);
            }
        }
        m_KitVertexCount = m_VertexCount;
    }
    if (m_DrawnPositions == &m_RenderPositions)
        for (uint32_t i = 0; i < meshCount; ++i)
        {
            m_RenderPositions[i] = m_Positions[m_WeldMap[i]];
            m_RenderNormals[i] = m_Normals[m_WeldMap[i]];
        }
    return true;
}

NxClothMesh* Cloth::CookClothMesh(bool tearable)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    NxClothMeshDesc desc;
    desc.numVertices = m_VertexCount;
    desc.points = m_Positions.data();
    desc.pointStrideBytes = 12;
    desc.numTriangles = m_IndexCount / 3;
    desc.triangles = m_Indices.data();
    desc.triangleStrideBytes = 6;
    desc.flags = tearable ? 0x102u : 2u;
    MemoryStream stream(nullptr, 0);
    NxClothMesh* mesh = nullptr;
    if (sdk != nullptr && NxCookClothMesh(desc, stream))
    {
        MemoryStream cooked(stream.GetBuffer(), stream.GetLength());
        mesh = sdk->createClothMesh(cooked);
    }
    if (mesh == nullptr)
        LogClothError("Failed cooking cloth", GetInstanceID());
    return mesh;
}

bool Cloth::SetupClothDesc(NxClothDesc& desc, bool tearable)
{
    NxMeshData& data = desc.meshData;
    data.verticesPosBegin = m_Positions.data();
    data.verticesNormalBegin = m_Normals.data();
    data.verticesPosByteStride = data.verticesNormalByteStride = 12;
    data.maxVertices = static_cast<uint32_t>(m_Positions.size());
    data.numVerticesPtr = &m_KitVertexCount;
    data.indicesBegin = m_Indices.data();
    data.indicesByteStride = 2;
    data.maxIndices = static_cast<uint32_t>(m_Indices.size());
    data.numIndicesPtr = &m_KitIndexCount;
    data.flags = NX_MDF_16_BIT_INDICES;
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = 2;
        data.maxParentIndices = static_cast<uint32_t>(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_KitParentCount;
    }
    GameObject* gameObject = GetGameObject();
    desc.collisionGroup = static_cast<uint16_t>(gameObject != nullptr ? gameObject->GetLayer() : 0);
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    uint32_t flags = desc.flags;
    flags = m_BendingStiffness > 0.0f ? flags | kBendingFlag : flags & ~kBendingFlag;
    flags = m_Damping > 0.0f ? flags | kDampingFlag : flags & ~kDampingFlag;
    flags = m_UseGravity ? flags | kGravityFlag : flags & ~kGravityFlag;
    if (m_SelfCollision)
        flags |= kSelfCollisionFlag;
    desc.flags = flags;
    return desc.clothMesh != nullptr;
}

void Cloth::UpdateRenderData()
{
    if (m_KitCloth == nullptr)
        return;
    if (m_KitVertexCount > m_VertexCount)
    {
        const uint32_t added = m_KitVertexCount - m_VertexCount;
        for (uint32_t v = m_VertexCount; v < m_KitVertexCount; ++v)
        {
            const uint32_t parent = v < m_KitParentCount ? m_ParentIndices[v] : v;
            // The parent's render vertex: the first mesh vertex showing it with seams.
            uint32_t from = parent;
            if (!m_WeldMap.empty())
            {
                m_WeldMap.push_back(static_cast<uint16_t>(v));
                const auto found = std::find(m_WeldMap.begin(), m_WeldMap.end(), static_cast<uint16_t>(parent));
                from = static_cast<uint32_t>(found - m_WeldMap.begin());
            }
            const auto copyFrom = [from](auto& array) {
                if (from < array.size())
                    array.push_back(array[from]);
            };
            copyFrom(m_UV0);
            copyFrom(m_UV1);
            copyFrom(m_Colors);
            copyFrom(m_Tangents);
        }
        m_VertexCount = m_KitVertexCount;
        m_RenderVertexCount += added;
    }
    if (m_WeldMap.empty())
    {
        if (m_KitIndexCount > m_IndexCount)
            m_IndexCount = m_RenderIndexCount = m_KitIndexCount;
        return;
    }
    const uint32_t shown = std::min<uint32_t>(m_RenderVertexCount, static_cast<uint32_t>(m_WeldMap.size()));
    for (uint32_t v = 0; v < shown && v < m_RenderPositions.size(); ++v)
    {
        m_RenderPositions[v] = m_Positions[m_WeldMap[v]];
        m_RenderNormals[v] = m_Normals[m_WeldMap[v]];
    }
    for (uint32_t i = m_IndexCount; i < m_KitIndexCount && m_RenderIndexCount < m_RenderIndices.size(); ++i)
    {
        const uint16_t index = m_Indices[i];
        m_RenderIndices[m_RenderIndexCount++] =
            index < m_VertexCount && index < m_WeldMap.size() ? index : m_WeldMap[std::min<size_t>(index, m_WeldMap.size() - 1)];
    }
    m_IndexCount = std::max(m_IndexCount, m_KitIndexCount);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Cloth)
