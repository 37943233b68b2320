#include "Modules/Physics/MeshCollider.h"

#include "Modules/Physics/MemoryStream.h"
#include "Modules/Physics/PhysicsMeshCooking.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxCooking.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/TransformType.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/WeldVertices.h"
#include "Runtime/Renderers/MeshFilter.h"

#include <new>

namespace
{
void OnMeshDeleteMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}

void ReportMeshError(const char* message, int32_t instanceID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

MeshCollider::~MeshCollider()
{
    m_MeshUser.Unlink();
    MeshCollider::Cleanup();
}

void MeshCollider::RegisterClassCallbacks()
{
    ClassRegistration<MeshCollider>::RegisterClassCallbacks(&MeshCollider::InitializeClass);
}

void MeshCollider::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &OnMeshDeleteMessage,
                               kOnDidModifyMeshDelete.parameterKind);
}

void MeshCollider::Reset()
{
    Base::Reset();
    m_SmoothSphereCollisions = false;
    m_Convex = false;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        if (auto* filter = static_cast<MeshFilter*>(gameObject->FindComponentExact(MeshFilter::kClassID)))
            SetSharedMesh(filter->GetSharedMeshPPtr());
    }
}

void MeshCollider::Awaken(AwakeMode mode)
{
    if (m_Shape != nullptr)
    {
        const bool convex = m_Shape->getType() == NxShapeType::Convex;
        const bool smooth = (m_Shape->getDesc().meshFlags & kSmoothSphereMeshFlag) != 0;
        if (convex != m_Convex || smooth != m_SmoothSphereCollisions)
            Create(nullptr);
    }
    SetSharedMesh(m_Mesh);
    Base::Awaken(mode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_BuiltFrom && (m_Shape != nullptr || mesh.GetInstanceID() == 0))
    {
        m_Mesh = mesh;
        return;
    }
    m_Mesh = mesh;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    if (convex == m_Convex)
        return;
    m_Convex = convex;
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    if (smooth == m_SmoothSphereCollisions)
        return;
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        Create(nullptr);
}

bool MeshCollider::ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices,
                                        std::vector<int32_t>& remap)
{
    if (mesh.GetVertexCount() == 0)
        return false;
    std::vector<NxVec3> positions;
    if (!mesh.GetIsReadable() || !GatherMeshPositions(mesh, nullptr, positions))
    {
        ReportMeshError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                        mesh.GetInstanceID());
        return false;
    }
    vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        vertices[i] = Vector3f(positions[i].x, positions[i].y, positions[i].z);
    indices.clear();
    std::vector<int32_t> triangles;
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const auto topology = static_cast<MeshTopology>(mesh.GetSubMesh(s).topology);
        if (topology != MeshTopology::Triangles && topology != MeshTopology::TriangleStrip)
        {
            ReportMeshError("Failed to extract collision data: non-triangle mesh.", mesh.GetInstanceID());
            return false;
        }
        triangles.clear();
        mesh.AppendTriangles(triangles, s);
        for (const int32_t index : triangles)
            indices.push_back(static_cast<uint16_t>(index));
    }
    remap.clear();
    WeldVertices(vertices, indices, remap);
    return true;
}

bool MeshCollider::CookMesh(const Mesh& mesh, bool convex, const Matrix3x3f& scale, int32_t scaleKind, NxStream& stream)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    std::vector<int32_t> remap;
    if (!ExtractCollisionData(mesh, vertices, indices, remap))
        return false;
    if (scaleKind != 0)
    {
        for (Vector3f& vertex : vertices)
            vertex = scale.MultiplyVector3(vertex);
    }
    // The kit wants more than one triangle: a lone one is handed over twice.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    if (convex)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(vertices.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = vertices.data();
        return NxCookConvexMesh(desc, stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(vertices.size());
    desc.numTriangles = static_cast<uint32_t>(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.points = vertices.data();
    desc.triangles = indices.data();
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.flags = NX_MF_16_BIT_INDICES | ((scaleKind & kOddNegativeScaleTransform) != 0 ? NX_MF_FLIPNORMALS : 0u);
    return NxCookTriangleMesh(desc, stream);
}

void* MeshCollider::CreateKitMesh(const Mesh& mesh, bool convex, const Matrix3x3f& scale, int32_t scaleKind)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, scale, scaleKind, stream))
        return nullptr;
    if (convex)
        return sdk->createConvexMesh(static_cast<NxStream&>(stream));
    return sdk->createTriangleMesh(static_cast<NxStream&>(stream));
}

MemoryStream* MeshCollider::CookMeshToStream(const Mesh& mesh, bool convex)
{
    void* storage = MemoryAllocate(sizeof(MemoryStream), alignof(MemoryStream), kMemPhysics, kAllocateOptionNone,
                                   __FILE__, __LINE__);
    auto* stream = new (storage) MemoryStream(nullptr, 0);
    if (CookMesh(mesh, convex, Matrix3x3f(), 0, *stream))
        return stream;
    stream->~MemoryStream();
    MemoryFree(stream, kMemPhysics);
    return nullptr;
}

void MeshCollider::BuildShape(const void* kitMesh, bool convex, const Object* ignoreBody)
{
    if (Mesh* mesh = m_Mesh)
        mesh->AddUser(m_MeshUser);
    NxShapeDesc desc;
    desc.type = convex ? NxShapeType::Convex : NxShapeType::TriangleMesh;
    desc.mesh = kitMesh;
    desc.meshFlags = m_SmoothSphereCollisions ? kSmoothSphereMeshFlag : 0u;
    FinalizeCreate(desc, true, ignoreBody);
}

void MeshCollider::Create(const Object* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
    {
        m_BuiltFrom = 0;
        return;
    }
    m_BuiltFrom = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;
    Transform* transform = GetOwnTransform();
    Vector3f position;
    Quaternionf rotation;
    const int32_t scaleKind = transform != nullptr ? transform->GetPositionRotationAndType(position, rotation) : 0;
    const void* kitMesh = nullptr;
    if (scaleKind != 0)
    {
        m_SharesMesh = false;
        kitMesh = CreateKitMesh(*mesh, m_Convex, transform->GetWorldScale3x3(), scaleKind);
    }
    else
    {
        m_SharesMesh = true;
        PhysicsMesh* shared = m_Convex ? mesh->GetPhysicsConvexMesh() : mesh->GetPhysicsTriangleMesh();
        if (shared != nullptr)
            kitMesh = m_Convex ? static_cast<const void*>(shared->convexMesh) : static_cast<const void*>(shared->triangleMesh);
    }
    if (kitMesh == nullptr)
        return;
    BuildShape(kitMesh, m_Convex, ignoreBody);
    if (m_Shape == nullptr && !m_SharesMesh)
        ReleasePrivateMesh(kitMesh, m_Convex);
}

void MeshCollider::ReleasePrivateMesh(const void* kitMesh, bool convex)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr || kitMesh == nullptr)
        return;
    if (convex)
        sdk->releaseConvexMesh(*const_cast<NxConvexMesh*>(static_cast<const NxConvexMesh*>(kitMesh)));
    else
        sdk->releaseTriangleMesh(*const_cast<NxTriangleMesh*>(static_cast<const NxTriangleMesh*>(kitMesh)));
}

void MeshCollider::Cleanup()
{
    m_MeshUser.Unlink();
    if (m_Shape == nullptr)
        return;
    const bool convex = m_Shape->getType() == NxShapeType::Convex;
    const void* kitMesh = m_Shape->getDesc().mesh;
    Collider::Cleanup();
    if (!m_SharesMesh)
        ReleasePrivateMesh(kitMesh, convex);
}

void MeshCollider::Recreate()
{
    if (m_Shape == nullptr)
        return;
    // The same kit mesh goes into the new shape.
    const bool convex = m_Shape->getType() == NxShapeType::Convex;
    const void* kitMesh = m_Shape->getDesc().mesh;
    Collider::Cleanup();
    BuildShape(kitMesh, convex, nullptr);
    if (m_Shape == nullptr && !m_SharesMesh)
        ReleasePrivateMesh(kitMesh, convex);
}

void MeshCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
    {
        if (IsActiveAndEnabled())
            Create(nullptr);
        return;
    }
    Transform* own = GetOwnTransform();
    if (Object* body = GetAttachedRigidbody())
    {
        auto* bodyComponent = static_cast<Component*>(body);
        Transform* bodyTransform =
            bodyComponent->GetGameObject() != nullptr ? bodyComponent->GetGameObject()->GetTransform() : nullptr;
        NxPose local;
        if (own != nullptr && bodyTransform != nullptr && ComputeRelativePose(*own, *bodyTransform, local))
            m_Shape->setLocalPose(local);
        if (bodyComponent->GetGameObject() != GetGameObject() || (mask & kScaleChanged) != 0)
            UpdateMassOfBody();
    }
    else
        UpdateStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
}

void MeshCollider::UpdateStaticPose()
{
    if (Transform* own = GetOwnTransform())
    {
        Vector3f position;
        Quaternionf rotation;
        own->GetPositionAndRotation(position, rotation);
        PlaceStaticShape(NxPose{NxVec3{position.x, position.y, position.z},
                                NxQuat{rotation.x, rotation.y, rotation.z, rotation.w}});
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(MeshCollider)
