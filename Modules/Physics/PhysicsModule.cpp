#include "Modules/Physics/PhysicsModule.h"

#include "Modules/Physics/SkinnedCloth.h"

#include "Modules/Physics/CapsuleCollider.h"
#include "Modules/Physics/PhysicsHeightField.h"
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsMeshCooking.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/Rigidbody.h"

#include "Kits/PhysicsKit/NxActor.h"

#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxHeightField.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <new>
#include <vector>

namespace
{
template <class T>
T* NewPhysicsMeshObject()
{
    void* storage = MemoryAllocate(sizeof(T), alignof(T), kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
    return new (storage) T();
}

template <class T>
void DeletePhysicsMeshObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    MemoryFree(object, kMemPhysics);
}
} // namespace

PhysicsModule::~PhysicsModule()
{
    const std::vector<PhysicsMesh*> live(m_LiveMeshes.begin(), m_LiveMeshes.end());
    for (PhysicsMesh* mesh : live)
        ReleasePhysicsMesh(mesh);
    const std::vector<PhysicsHeightField*> fields(m_LiveHeightFields.begin(), m_LiveHeightFields.end());
    for (PhysicsHeightField* field : fields)
        ReleaseHeightField(field);
}

namespace
{
Rigidbody* AsRigidbody(Object& body)
{
    return body.GetClassID() == Rigidbody::kClassID ? static_cast<Rigidbody*>(&body) : nullptr;
}
} // namespace

void PhysicsModule::SetRigidbodyState(Object& body, const RigidbodyState& state)
{
    Rigidbody* rigidbody = AsRigidbody(body);
    NxActor* actor = rigidbody != nullptr ? rigidbody->GetActor() : nullptr;
    if (actor == nullptr)
        return;
    actor->setGlobalPose(NxPose{ToKit(state.position), ToKit(state.rotation)});
    actor->setLinearVelocity(ToKit(state.velocity));
    actor->setAngularVelocity(ToKit(state.angularVelocity));
}

RigidbodyState PhysicsModule::GetRigidbodyState(Object& body)
{
    RigidbodyState state;
    if (const Rigidbody* rigidbody = AsRigidbody(body))
    {
        state.position = rigidbody->GetPosition();
        state.rotation = rigidbody->GetRotation();
        state.velocity = rigidbody->GetVelocity();
        state.angularVelocity = rigidbody->GetAngularVelocity();
    }
    return state;
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object& body)
{
    const Rigidbody* rigidbody = AsRigidbody(body);
    return rigidbody != nullptr ? rigidbody->GetVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}

CookedMeshStream* PhysicsModule::CookMesh(Mesh& mesh, PhysicsMeshKind kind)
{
    auto* stream = NewPhysicsMeshObject<CookedMeshStream>();
    if (!CookMeshGeometry(mesh, kind, nullptr, stream->bytes))
    {
        DeletePhysicsMeshObject(stream);
        return nullptr;
    }
    return stream;
}

PhysicsMesh* PhysicsModule::CreateCollisionMesh(Mesh& mesh, PhysicsMeshKind kind, const Matrix4x4f& matrix,
                                                bool transform)
{
    if (GetDynamicsSDK() == nullptr)
        return nullptr;
    CookedMeshStream stream;
    if (!CookMeshGeometry(mesh, kind, transform ? &matrix : nullptr, stream.bytes))
        return nullptr;
    return CreateMeshFromStream(kind, stream);
}

PhysicsMesh* PhysicsModule::CreateMeshFromStream(PhysicsMeshKind kind, CookedMeshStream& stream)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxTriangleMesh* triangleMesh = nullptr;
    NxConvexMesh* convexMesh = nullptr;
    if (kind == PhysicsMeshKind::Triangle)
        triangleMesh = sdk->createTriangleMesh(stream.bytes);
    else
        convexMesh = sdk->createConvexMesh(stream.bytes);
    if (triangleMesh == nullptr && convexMesh == nullptr)
        return nullptr;
    auto* mesh = NewPhysicsMeshObject<PhysicsMesh>();
    mesh->kind = kind;
    mesh->triangleMesh = triangleMesh;
    mesh->convexMesh = convexMesh;
    m_LiveMeshes.insert(mesh);
    return mesh;
}

void PhysicsModule::ReleaseCookedStream(CookedMeshStream* stream)
{
    DeletePhysicsMeshObject(stream);
}

void PhysicsModule::SetCapsuleHeight(Object& capsule, float height)
{
    if (capsule.GetClassID() == CapsuleCollider::kClassID)
        static_cast<CapsuleCollider&>(capsule).SetHeight(height);
}

int32_t PhysicsModule::GetColliderMaterialID(Object& collider)
{
    if (!IsDerivedFromChecked(collider.GetClassID(), Collider::kClassID))
        return 0;
    return static_cast<Collider&>(collider).GetMaterialInstanceID();
}

void PhysicsModule::ReleaseTriangleMesh(PhysicsMesh* mesh)
{
    ReleasePhysicsMesh(mesh);
}

void PhysicsModule::ReleaseConvexMesh(PhysicsMesh* mesh)
{
    ReleasePhysicsMesh(mesh);
}

void PhysicsModule::ReleasePhysicsMesh(PhysicsMesh* mesh)
{
    if (m_LiveMeshes.erase(mesh) == 0)
        return;
    if (NxPhysicsSDK* sdk = GetDynamicsSDK())
    {
        if (mesh->triangleMesh != nullptr)
            sdk->releaseTriangleMesh(*mesh->triangleMesh);
        if (mesh->convexMesh != nullptr)
            sdk->releaseConvexMesh(*mesh->convexMesh);
    }
    DeletePhysicsMeshObject(mesh);
}

namespace
{
NxHeightFieldDesc ToKit(const HeightFieldDescription& description)
{
    NxHeightFieldDesc desc;
    desc.nbRows = description.rows;
    desc.nbColumns = description.columns;
    desc.format = description.format;
    desc.sampleStride = description.sampleStride;
    desc.samples = description.samples;
    desc.verticalExtent = description.verticalExtent;
    desc.thickness = description.thickness;
    desc.convexEdgeThreshold = description.convexEdgeThreshold;
    desc.flags = description.flags;
    return desc;
}
} // namespace

PhysicsHeightField* PhysicsModule::CreateHeightField(const HeightFieldDescription& description)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    NxHeightField* made = sdk != nullptr ? sdk->createHeightField(ToKit(description)) : nullptr;
    if (made == nullptr)
        return nullptr;
    auto* field = NewPhysicsMeshObject<PhysicsHeightField>();
    field->heightField = made;
    m_LiveHeightFields.insert(field);
    return field;
}

bool PhysicsModule::ReloadHeightField(PhysicsHeightField* heightField, const HeightFieldDescription& description)
{
    if (m_LiveHeightFields.count(heightField) == 0)
        return false;
    return heightField->heightField->loadFromDesc(ToKit(description));
}

void PhysicsModule::ReleaseHeightField(PhysicsHeightField* heightField)
{
    if (m_LiveHeightFields.erase(heightField) == 0)
        return;
    if (NxPhysicsSDK* sdk = GetDynamicsSDK())
        sdk->releaseHeightField(*heightField->heightField);
    DeletePhysicsMeshObject(heightField);
}

void PhysicsModule::SetSkinnedClothVertices(SkinnedClothHandle* cloth, const void* vertices, const void* normals,
                                            const void* tangents, int32_t stride)
{
    // The renderer's skinned buffers are written back into after the cloth job.
    if (cloth != nullptr)
        SkinnedCloth::FromHandle(cloth)->SetSkinnedBuffers(const_cast<void*>(vertices), const_cast<void*>(normals),
                                                          const_cast<void*>(tangents), stride);
}
