#include "Modules/Terrain/TerrainCollider.h"

#include "Modules/Physics/CapsuleCollider.h"
#include "Modules/Physics/PhysicsHeightField.h"
#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Terrain/TerrainChangedFlags.h"
#include "Modules/Terrain/TerrainData.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxActorDesc.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Mesh flag of the kit: sphere contacts are smoothed over the triangles' shared edges.
constexpr uint32_t kSmoothSphereCollisions = 1;
// The low seven bits of a triangle's material come from the height field's samples.
constexpr int32_t kSampleMaterialBits = 7;

void OnTerrainChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(payload.value.intValue);
}
} // namespace

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

TerrainCollider::~TerrainCollider()
{
    TerrainCollider::Cleanup();
}

void TerrainCollider::RegisterClassCallbacks()
{
    ClassRegistration<TerrainCollider>::RegisterClassCallbacks(&TerrainCollider::InitializeClass);
}

void TerrainCollider::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTerrainChanged, &OnTerrainChangedMessage, kOnTerrainChanged.parameterKind);
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    RecreateIgnoring(nullptr);
}

void TerrainCollider::Create(const Object* ignoreBody)
{
    Cleanup();
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    ITerrainManager* manager = GetITerrainManager();
    if (terrainData == nullptr || manager == nullptr)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    const PhysicsHeightField* field = manager->GetPhysicsHeightField(heightmap);
    if (field == nullptr || field->heightField == nullptr)
        return;
    const Vector3f& scale = heightmap.GetScale();
    NxHeightFieldShapeDesc desc;
    desc.heightField = field->heightField;
    desc.heightScale = scale.y / Heightmap::kMaxRawHeight;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    desc.holeMaterial = kHoleMaterial;
    desc.meshFlags = kSmoothSphereCollisions;
    desc.materialIndexHighBits =
        static_cast<uint16_t>(static_cast<uint32_t>(manager->GetPhysicMaterialIndex(heightmap)) >> kSampleMaterialBits);
    FinalizeCreate(desc, true, ignoreBody);
    if (m_Shape != nullptr)
        heightmap.LinkCollider(m_HeightmapLink);
    if (m_CreateTreeColliders && IsPlayMode())
        CreateTreeColliders(*terrainData, manager->GetHeightmapSize(heightmap));
}

void TerrainCollider::CreateTreeColliders(const TerrainData& terrainData, const Vector3f& terrainSize)
{
    NxScene* scene = GetDynamicsScene();
    GameObject* gameObject = GetGameObject();
    Transform* transform = GetOwnTransform();
    if (scene == nullptr || gameObject == nullptr || transform == nullptr)
        return;
    const std::vector<TreePrototype>& prototypes = terrainData.GetTreeDatabase().GetTreePrototypes();
    const std::vector<TreeInstance>& instances = terrainData.GetTreeDatabase().GetInstances();
    const Vector3f position = transform->GetPosition();

    NxShapeDesc capsule;
    capsule.type = NxShapeType::Capsule;
    capsule.userData = this;
    capsule.materialIndex = static_cast<uint16_t>(GetMaterialIndex());
    capsule.group = static_cast<uint16_t>(gameObject->GetLayer());
    NxActorDesc actor;
    actor.group = StaticActorGroup(gameObject->GetSupportedMessages());
    actor.shapes = &capsule;
    actor.shapeCount = 1;

    for (const TreeInstance& tree : instances)
    {
        if (tree.index < 0 || static_cast<size_t>(tree.index) >= prototypes.size())
            continue;
        GameObject* prefab = ResolveObjectOfClass(prototypes[static_cast<size_t>(tree.index)].prefab);
        const auto* prefabCapsule =
            prefab != nullptr ? static_cast<const CapsuleCollider*>(prefab->FindComponentDerivedFrom(CapsuleCollider::kClassID))
                              : nullptr;
        if (prefabCapsule == nullptr)
            continue;
        const float ws = tree.widthScale;
        const float hs = tree.heightScale;
        const float scaledRadius = std::fabs(ws) * prefabCapsule->GetRadius();
        // The kit's height is the capsule's cylinder part: the scaled height less both caps.
        capsule.radius = std::max(scaledRadius, Collider::kMinKitSize);
        capsule.height = std::max(std::max(std::fabs(hs * prefabCapsule->GetHeight()), Collider::kMinKitSize) -
                                      2.0f * scaledRadius,
                                  Collider::kMinKitSize);
        capsule.group = static_cast<uint16_t>(prefab->GetLayer());
        const Vector3f center = prefabCapsule->GetCenter();
        // Upright whatever the tree's rotation and the prefab capsule's direction.
        actor.globalPose = NxPose{
            ToKit(Vector3f(position.x + terrainSize.x * tree.position.x + center.x * ws,
                           position.y + terrainSize.y * tree.position.y + center.y * hs,
                           position.z + terrainSize.z * tree.position.z + center.z * ws)),
            NxQuat{}};
        NxActor* made = scene->createActor(actor);
        if (made == nullptr)
        {
            ReportLogMessage(kTreeCollidersFailed, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
            ReleaseTreeColliders();
            return;
        }
        m_TreeColliderShapes.push_back(made->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    std::vector<NxShape*> shapes;
    shapes.swap(m_TreeColliderShapes);
    for (NxShape* shape : shapes)
    {
        NxActor& actor = shape->getActor();
        actor.getScene().releaseActor(actor);
    }
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeColliders();
    m_HeightmapLink.Unlink();
}

void TerrainCollider::OnTerrainChanged(int32_t flags)
{
    if (flags == kTerrainWillBeDestroyed)
        Cleanup();
}

NxPose TerrainCollider::WorldPose()
{
    Transform* transform = GetOwnTransform();
    return NxPose{ToKit(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f)), NxQuat{}};
}

bool TerrainCollider::ComputeRelativePose(Transform&, Transform& body, NxPose& pose)
{
    return RelativePoseOf(WorldPose(), body, pose);
}

void TerrainCollider::TransformChanged(int32_t mask)
{
    PrimitiveTransformChanged(mask, WorldPose());
}

void TerrainCollider::UpdateStaticPose()
{
    PlaceStaticShape(WorldPose());
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TerrainCollider)
