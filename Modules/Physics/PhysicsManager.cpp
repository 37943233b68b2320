#include "Modules/Physics/PhysicsManager.h"

#include "Modules/Physics/Cloth.h"
#include "Modules/Physics/ClothRenderer.h"
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicMaterial.h"
#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsModule.h"
#include "Modules/Physics/PhysicsRaycast.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Physics/Rigidbody.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Kits/PhysicsKit/NxUserReports.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <new>

namespace
{
constexpr uint32_t kPhysicsSettingMetaFlags = 0x800;
constexpr int32_t kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int32_t kColliderClassID = 56;
constexpr int32_t kRigidbodyClassID = 54;
constexpr float kContinuousCollisionDetectionOn = 1.0f;
constexpr float kParameter73Value = 0.01f;
// Skin width written in place of the kit's when there is no kit.
constexpr float kSkinWidthWithoutKit = 1.0f;
constexpr float kAngularSpeedEpsilon = 0.00001f;

PhysicsRaycast* g_PhysicsRaycast = nullptr;
// The hits of the last all-hits ray cast, the one array every call reuses.
DynamicArray<RaycastHit>* g_RaycastAllHits = nullptr;

PhysicsModule* g_PhysicsModule = nullptr;

// How a kit-held setting is kept by the kit.
enum class KitStorage
{
    Plain,
    Negated,
    Squared,
};

float ToKit(float value, KitStorage storage)
{
    switch (storage)
    {
    case KitStorage::Negated:
        return -value;
    case KitStorage::Squared:
        return value * value;
    case KitStorage::Plain:
        break;
    }
    return value;
}

float FromKit(float value, KitStorage storage)
{
    switch (storage)
    {
    case KitStorage::Negated:
        return -value;
    case KitStorage::Squared:
        return std::sqrt(value);
    case KitStorage::Plain:
        break;
    }
    return value;
}

// Reads into a copy and keeps it only when the stream held it, so a truncated stream leaves
// the defaults of every field it did not reach.
template <class TransferFunction, class T>
void TransferKeepingDefault(TransferFunction& transfer, T& field, const char* name, uint32_t metaFlags = 0)
{
    if constexpr (TransferFunction::kIsReading)
    {
        T value = field;
        transfer.Transfer(value, name, metaFlags);
        if (!transfer.GetCache().IsOutOfBounds())
            field = value;
    }
    else
        transfer.Transfer(field, name, metaFlags);
}

// A setting the kit holds: read straight into the SDK, written from it. Without a kit (a tool,
// or a kit that did not start) the kit's defaults are written, so nothing reads back as 0.
template <class TransferFunction>
void TransferKitParameter(TransferFunction& transfer, const char* name, NxParameter parameter, KitStorage storage)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    const float kitValue = sdk != nullptr ? sdk->getParameter(parameter)
                           : parameter == NX_SKIN_WIDTH ? kSkinWidthWithoutKit
                                                        : NxGetDefaultParameter(parameter);
    float value = FromKit(kitValue, storage);
    transfer.Transfer(value, name);
    if constexpr (TransferFunction::kIsReading)
    {
        if (sdk != nullptr && !transfer.GetCache().IsOutOfBounds())
            sdk->setParameter(parameter, ToKit(value, storage));
    }
}

bool IsBodyAwake(const PhysicsBodyLink& body)
{
    return body.actor != nullptr && body.transform != nullptr && !body.actor->isSleeping();
}

// The rotation by |omega| * elapsed about omega, or the identity for a body that hardly turns.
Quaternionf RotationOver(const Vector3f& omega, float elapsed)
{
    const float speed = std::sqrt(omega.x * omega.x + omega.y * omega.y + omega.z * omega.z);
    if (speed <= kAngularSpeedEpsilon)
        return Quaternionf::identity();
    const float half = speed * elapsed * 0.5f;
    const float s = std::sin(half) / speed;
    const Quaternionf q(omega.x * s, omega.y * s, omega.z * s, std::cos(half));
    if (Magnitude(q) < kAngularSpeedEpsilon)
        return Quaternionf::identity();
    return Normalize(q);
}

NxRay KitRay(const Ray& ray)
{
    return NxRay{ToKit(ray.m_Origin), ToKit(ray.m_Direction)};
}

RaycastHit HitOf(const NxRaycastHit& kitHit)
{
    RaycastHit hit;
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(kitHit.u, kitHit.v);
    hit.collider = static_cast<Collider*>(kitHit.shape->userData);
    return hit;
}

// Appends every hit the kit reports, in its order.
class RaycastCollector final : public NxUserRaycastReport
{
public:
    explicit RaycastCollector(DynamicArray<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& hit) override
    {
        m_Hits.push_back(HitOf(hit));
        return true;
    }

private:
    DynamicArray<RaycastHit>& m_Hits;
};

void RunFixedStep()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->FixedStep();
}

void RunPoseReset()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->CopyBodyPosesToTransforms();
}

void RunInterpolation()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->InterpolateBodies();
}

void RunStoppedClock()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->SimulateStoppedTime();
}

void RunCloth()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
    {
        manager->StartClothJobs();
        manager->WaitClothJobs();
    }
}

void ReawakePhysicsManager()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->Awaken(AwakeMode::ManagerFromCode);
}

void InstallPhysicsHooks(bool install)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsFixedStep = install ? &RunFixedStep : nullptr;
    hooks.physicsInterpolation = install ? &RunInterpolation : nullptr;
    hooks.physicsStoppedClock = install ? &RunStoppedClock : nullptr;
    hooks.physicsCloth = install ? &RunCloth : nullptr;
    hooks.physicsBeforeFirstFixedStep = install ? &RunPoseReset : nullptr;
    GetLevelLoadingHooks().reawakePhysicsManager = install ? &ReawakePhysicsManager : nullptr;
}

template <class T>
T* NewModuleObject()
{
    void* storage = MemoryAllocate(sizeof(T), alignof(T), kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
    return new (storage) T();
}

template <class T>
void DeleteModuleObject(T*& object)
{
    if (object == nullptr)
        return;
    object->~T();
    MemoryFree(object, kMemPhysics);
    object = nullptr;
}

void SimulateMainScene(float elapsed)
{
    NxScene& scene = *GetDynamicsScene();
    scene.simulate(elapsed);
    scene.flushStream();
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
}
} // namespace

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_LayerCollisionMatrix(kLayerCount, kAllLayers)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr)
        return;
    sdk->setParameter(NX_SKIN_WIDTH, kDefaultSkinWidth);
    sdk->setParameter(NX_CONTINUOUS_CD, kContinuousCollisionDetectionOn);
    sdk->setParameter(NX_PARAMETER_73, kParameter73Value);
    SetupDefaultMaterial();
    if (NxScene* scene = GetDynamicsScene(); scene != nullptr && scene->getUserTriggerReport() == nullptr)
        InstallPhysicsReports();
    ClassRegistry::CollectDerivedClassIDs(kColliderClassID, m_ColliderClassIDs, false);
}

PhysicsManager::~PhysicsManager() = default;

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    TransferKeepingDefault(transfer, m_Gravity, "m_Gravity", kPhysicsSettingMetaFlags);
    TransferKeepingDefault(transfer, m_DefaultMaterial, "m_DefaultMaterial", kPhysicsSettingMetaFlags);
    TransferKitParameter(transfer, "m_BounceThreshold", NX_BOUNCE_THRESHOLD, KitStorage::Negated);
    TransferKitParameter(transfer, "m_SleepVelocity", NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, KitStorage::Squared);
    TransferKitParameter(transfer, "m_SleepAngularVelocity", NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, KitStorage::Squared);
    TransferKitParameter(transfer, "m_MaxAngularVelocity", NX_MAX_ANGULAR_VELOCITY, KitStorage::Plain);
    TransferKitParameter(transfer, "m_MinPenetrationForPenalty", NX_SKIN_WIDTH, KitStorage::Plain);

    int32_t iterations = m_SolverIterationCount;
    transfer.Transfer(iterations, "m_SolverIterationCount");
    if constexpr (TransferFunction::kIsReading)
    {
        if (GetDynamicsSDK() != nullptr && !transfer.GetCache().IsOutOfBounds())
            m_SolverIterationCount = std::clamp(iterations, kMinSolverIterations, kMaxSolverIterations);
    }

    TransferKeepingDefault(transfer, m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    TransferKeepingDefault(transfer, m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(PhysicsManager)

void PhysicsManager::RegisterClassCallbacks()
{
    ClassRegistration<PhysicsManager>::RegisterClassCallbacks(&PhysicsManager::InitializeClass, nullptr,
                                                              &PhysicsManager::CleanupClass);
}

void PhysicsManager::InitializeClass()
{
    RegisterRenamedFieldsOfClass(kClassName);

    // The engine started again in the same process keeps the world it made the first time.
    if (g_PhysicsModule == nullptr)
    {
        g_PhysicsRaycast = NewModuleObject<PhysicsRaycast>();
        g_PhysicsModule = NewModuleObject<PhysicsModule>();
        if (CreatePhysicsSDK())
        {
            GetDynamicsSDK()->setParameter(NX_PARAMETER_98, 0.0f);
            CreatePhysicsScenes();
        }
    }
    SetIRaycast(g_PhysicsRaycast);
    SetIPhysics(g_PhysicsModule);
    InstallPhysicsHooks(true);
    CallbackArray& sceneChange = GetGlobalCallbacks()[GlobalCallbacks::kDidDestroyPreviousScene];
    sceneChange.Unregister(&PhysicsManager::RebuildEmptyScene);
    sceneChange.Register(&PhysicsManager::RebuildEmptyScene);
}

void PhysicsManager::CleanupClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidDestroyPreviousScene].Unregister(&PhysicsManager::RebuildEmptyScene);
    InstallPhysicsHooks(false);
    SetIRaycast(nullptr);
    DeleteModuleObject(g_PhysicsRaycast);
    SetIPhysics(nullptr);
    DeleteModuleObject(g_PhysicsModule);
    DeleteModuleObject(g_RaycastAllHits);
    PhysicMaterial::ReleaseAllKitMaterials();
    ReleasePhysicsWorld();
}

void PhysicsManager::Awaken(AwakeMode)
{
    NxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    scene->setGravity(ToKit(m_Gravity));
    ApplyLayerCollisionMatrix();
    if (GetGlobalManagerIfExists(kPhysicsManagerSlot) == this)
        SetupDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Base::Reset();
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr)
        return;
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_LayerCollisionMatrix.assign(kLayerCount, kAllLayers);
    m_SolverIterationCount = kDefaultSolverIterations;
    sdk->setParameter(NX_SKIN_WIDTH, kDefaultSkinWidth);
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (NxScene* scene = GetDynamicsScene())
        scene->setGravity(ToKit(gravity));
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    NxScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // A matrix read short of 32 rows lets the missing layers collide with everything.
    const auto row = [this](int32_t i) {
        return i < static_cast<int32_t>(m_LayerCollisionMatrix.size()) ? m_LayerCollisionMatrix[i] : kAllLayers;
    };
    for (int32_t i = 0; i < kLayerCount; ++i)
    {
        for (int32_t j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(static_cast<uint16_t>(i), static_cast<uint16_t>(j), ((row(i) >> j) & 1u) != 0);
    }
}

void PhysicsManager::SetupDefaultMaterial()
{
    NxScene* scene = GetDynamicsScene();
    PhysicMaterial* material = m_DefaultMaterial;
    m_DefaultMaterialObject = material;
    if (scene == nullptr)
        return;
    if (material != nullptr)
    {
        material->CopyToDefaultMaterial();
        return;
    }
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    desc.dirOfAnisotropy = NxVec3{1.0f, 0.0f, 0.0f};
    scene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultMaterial = material;
    SetupDefaultMaterial();
}

void PhysicsManager::PlaceInDepthOrder(PhysicsBodyLink& body, int32_t depth)
{
    if (depth >= kOrderingListCount - 1)
    {
        ReportLogMessage("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", 0,
                         __FILE__, __LINE__, kLogModeError, 0);
        depth = kOrderingListCount - 1;
    }
    m_OrderingLists[std::max(depth, 0)].PushFront(body);
}

void PhysicsManager::SetColliderTransformMessages(bool enabled)
{
    m_ColliderTransformMessages = enabled;
    MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr)
        return;
    for (int32_t classID : m_ColliderClassIDs)
    {
        // Only a class that handles the message gets its bit back.
        const bool handles = enabled && table->GetClassHandlers(classID).HasHandler(kOnTransformChanged);
        table->SetMessageSupport(classID, kOnTransformChanged.messageID, handles);
    }
}

void PhysicsManager::SetRigidbodyTransformMessages(bool enabled)
{
    MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr || !ClassRegistry::IsRegistered(kRigidbodyClassID))
        return;
    const bool handles = enabled && table->GetClassHandlers(kRigidbodyClassID).HasHandler(kOnTransformChanged);
    table->SetMessageSupport(kRigidbodyClassID, kOnTransformChanged.messageID, handles);
}

void PhysicsManager::WriteBodyPoseBack(PhysicsBodyLink& body)
{
    if (body.poseDrivenByTransform || !IsBodyAwake(body))
        return;
    NxActor& actor = *body.actor;
    body.transform->SetPositionAndRotation(FromKit(actor.getGlobalPosition()), FromKit(actor.getGlobalOrientationQuat()));
    GameObject* gameObject = body.transform->GetGameObject();
    if (gameObject != nullptr && gameObject->WillHandleMessage(kOnDidVelocityChange))
    {
        Vector3f velocity = FromKit(actor.getLinearVelocity());
        MessagePayload payload;
        payload.kind = kMessageParameterVelocity;
        payload.value.pointer = &velocity;
        gameObject->SendMessageToComponents(kOnDidVelocityChange, payload);
    }
}

void PhysicsManager::FixedStep()
{
    NxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    m_InterpolatedBodies.ForEach([](PhysicsListNode& node) {
        auto& record = static_cast<InterpolationRecord&>(node);
        record.skip = 0;
        if (record.body != nullptr && record.body->actor != nullptr &&
            record.body->interpolation == RigidbodyInterpolation::Interpolate)
        {
            record.position = FromKit(record.body->actor->getGlobalPosition());
            record.rotation = FromKit(record.body->actor->getGlobalOrientationQuat());
        }
    });

    if (NxScene* parked = GetInactiveActorScene())
        parked->flushCaches();
    SimulateMainScene(GetTimeManager().GetFixedDeltaTime());

    // With no body to write back, muting the colliders' messages would change nothing.
    const bool anyBody = std::any_of(std::begin(m_OrderingLists), std::end(m_OrderingLists),
                                     [](const PhysicsList& list) { return !list.IsEmpty(); });
    if (anyBody)
    {
        SetColliderTransformMessages(false);
        for (PhysicsList& list : m_OrderingLists)
            list.ForEach([this](PhysicsListNode& node) { WriteBodyPoseBack(static_cast<PhysicsBodyLink&>(node)); });
        SetColliderTransformMessages(true);
    }
    ProcessRecordedMessages();
}

void PhysicsManager::CopyBodyPosesToTransforms()
{
    if (GetDynamicsSDK() == nullptr)
        return;
    m_InterpolatedBodies.ForEach([](PhysicsListNode& node) {
        auto& record = static_cast<InterpolationRecord&>(node);
        if (record.body == nullptr || !IsBodyAwake(*record.body))
            return;
        const NxActor& actor = *record.body->actor;
        record.body->transform->SetPositionAndRotationWithoutNotification(FromKit(actor.getGlobalPosition()),
                                                                           FromKit(actor.getGlobalOrientationQuat()));
    });
}

void PhysicsManager::InterpolateBodies()
{
    if (GetDynamicsSDK() == nullptr)
        return;
    SetColliderTransformMessages(false);
    SetRigidbodyTransformMessages(false);

    const TimeManager& time = GetTimeManager();
    const float elapsed = static_cast<float>(time.GetDynamicTime().m_CurFrameTime - time.GetFixedCurTime());
    const float fixedDelta = time.GetFixedDeltaTime();
    const float t = fixedDelta > 0.0f ? std::clamp(elapsed / fixedDelta, 0.0f, 1.0f) : 1.0f;

    m_InterpolatedBodies.ForEach([elapsed, t](PhysicsListNode& node) {
        auto& record = static_cast<InterpolationRecord&>(node);
        if (record.skip != 0 || record.body == nullptr || !IsBodyAwake(*record.body))
            return;
        const NxActor& actor = *record.body->actor;
        const Vector3f position = FromKit(actor.getGlobalPosition());
        const Quaternionf rotation = FromKit(actor.getGlobalOrientationQuat());
        if (record.body->interpolation == RigidbodyInterpolation::Extrapolate)
        {
            const Vector3f velocity = FromKit(actor.getLinearVelocity());
            const Quaternionf turn = RotationOver(FromKit(actor.getAngularVelocity()), elapsed);
            record.body->transform->SetPositionAndRotation(position + velocity * elapsed, turn * rotation);
        }
        else if (record.body->interpolation == RigidbodyInterpolation::Interpolate)
        {
            record.body->transform->SetPositionAndRotation(position * t + record.position * (1.0f - t),
                                                           SlerpQuaternion(record.rotation, rotation, t));
        }
    });

    SetColliderTransformMessages(true);
    SetRigidbodyTransformMessages(true);
}

void PhysicsManager::SimulateStoppedTime()
{
    NxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    scene->simulate(0.0f);
    scene->flushCaches();
    scene->flushStream();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    ProcessRecordedMessages();
}

void PhysicsManager::StartClothJobs()
{
    if (GetDynamicsSDK() == nullptr)
        return;
    const TimeManager& time = GetTimeManager();
    const float delta = time.GetDeltaTime();
    m_SmoothedFrameTime = m_SmoothedFrameTime == 0.0f ? delta : 0.99f * m_SmoothedFrameTime + 0.01f * delta;
    std::vector<NxScene*>& pool = GetClothScenePool();
    if (pool.empty())
        return;
    SkinnedMeshRenderer::SkinAllForPass(0, &m_ClothSkinnedRenderers);
    JobScheduler* scheduler = GetJobScheduler();
    m_ClothJobGroup = scheduler != nullptr ? scheduler->BeginGroup(static_cast<int32_t>(pool.size())) : -1;
    m_ClothJobs.assign(pool.size(), ClothSceneJob{});
    for (size_t i = 0; i < pool.size(); ++i)
    {
        NxScene* scene = pool[i];
        if (scene == nullptr)
            continue;
        if (scene->getNbCloths() == 0)
        {
            GetDynamicsSDK()->releaseScene(*scene);
            pool[i] = nullptr;
            continue;
        }
        m_ClothJobs[i] = ClothSceneJob{scene, time.GetFixedDeltaTime(), m_SmoothedFrameTime, m_Gravity};
        if (m_ClothJobGroup >= 0)
            scheduler->SubmitJob(m_ClothJobGroup, &StepClothScene, &m_ClothJobs[i], nullptr);
        else
            StepClothScene(&m_ClothJobs[i]);
    }
}

void PhysicsManager::WaitClothJobs()
{
    if (m_ClothJobGroup >= 0)
    {
        GetJobScheduler()->WaitForGroup(m_ClothJobGroup);
        m_ClothJobGroup = -1;
    }
    if (!m_ClothSkinnedRenderers.empty())
        SkinnedMeshRenderer::UploadClothVertices(m_ClothSkinnedRenderers);
    m_ClothSkinnedRenderers.clear();
    // The main scene's cloths stepped with the fixed steps: their renderers' bounds follow.
    if (NxScene* scene = GetDynamicsScene())
        for (uint32_t i = 0; i < scene->getNbCloths(); ++i)
            if (auto* cloth = static_cast<Cloth*>(scene->getCloths()[i]->userData); cloth != nullptr && cloth->HasFreshKitData())
                if (GameObject* gameObject = cloth->GetGameObject())
                    if (auto* renderer = static_cast<ClothRenderer*>(gameObject->FindComponentExact(ClothRenderer::kClassID)))
                        renderer->MarkClothChanged();
}

NxScene* PhysicsManager::GetClothScene()
{
    return GetDynamicsSDK() != nullptr ? FindClothScene() : nullptr;
}

void PhysicsManager::RecordContactPoint(const RecordedContactPoint& point)
{
    if (m_RecordedContacts.empty())
        return;
    RecordedContact& contact = m_RecordedContacts[m_RecordedContacts.size() - 1];
    if (contact.pointCount == 0)
        contact.firstPoint = static_cast<uint32_t>(m_RecordedContactPoints.size());
    m_RecordedContactPoints.push_back(point);
    ++contact.pointCount;
}

void PhysicsManager::ProcessRecordedMessages()
{
    // Handlers may destroy what the records name: those objects are only marked until the
    // batch is over, so every record stays valid to the end.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    SendTriggerMessages();
    SendContactMessages();
    SendJointBreakMessages();
    SetImmediateDestroyForbidden(wasForbidden);
}

void PhysicsManager::SendTriggerMessages()
{
    const auto owner = [](Collider& collider) -> Component& {
        Object* body = collider.GetAttachedRigidbody();
        return body != nullptr ? *static_cast<Component*>(body) : collider;
    };
    const auto send = [](GameObject* gameObject, const MessageDefinition& message, Collider& with) {
        if (gameObject != nullptr)
            gameObject->SendMessageToComponents(message, MessagePayload::ObjectPointer(&with, kColliderClassID));
    };
    // Records made by a handler of this batch wait for the next one.
    const size_t count = m_RecordedTriggers.size();
    for (size_t i = 0; i < count; ++i)
    {
        const RecordedTrigger record = m_RecordedTriggers[i];
        if (record.trigger == nullptr || record.other == nullptr)
            continue;
        const MessageDefinition& message = record.status == NX_TRIGGER_STATUS_LEAVE   ? kOnTriggerExit
                                           : record.status == NX_TRIGGER_STATUS_ENTER ? kOnTriggerEnter
                                                                                      : kOnTriggerStay;
        Collider& trigger = *record.trigger;
        Collider& other = *record.other;
        Component& triggerOwner = owner(trigger);
        Component& otherOwner = owner(other);
        send(trigger.GetGameObject(), message, other);
        send(otherOwner.GetGameObject(), message, trigger);
        if (otherOwner.GetGameObject() != other.GetGameObject() && other.GetIsTrigger())
            send(other.GetGameObject(), message, trigger);
        if (triggerOwner.GetGameObject() != trigger.GetGameObject())
            send(triggerOwner.GetGameObject(), message, other);
    }
    m_RecordedTriggers.ResizeWithValue(0, RecordedTrigger{});
}

void PhysicsManager::SendContactMessages()
{
    for (RecordedContact& contact : m_RecordedContacts)
        contact.points = contact.pointCount > 0 ? &m_RecordedContactPoints[contact.firstPoint] : nullptr;
    const size_t count = m_RecordedContacts.size();
    for (size_t i = 0; i < count; ++i)
    {
        RecordedContact& contact = m_RecordedContacts[i];
        for (const uint32_t event : {NX_NOTIFY_ON_START_TOUCH, NX_NOTIFY_ON_END_TOUCH, NX_NOTIFY_ON_TOUCH})
        {
            if ((contact.events & event) == 0)
                continue;
            const MessageDefinition& message = event == NX_NOTIFY_ON_START_TOUCH ? kOnCollisionEnter
                                               : event == NX_NOTIFY_ON_END_TOUCH ? kOnCollisionExit
                                                                                 : kOnCollisionStay;
            for (uint8_t side = 0; side < 2; ++side)
            {
                contact.receiverSide = side;
                Component* receiver = contact.bodies[side] != nullptr ? static_cast<Component*>(contact.bodies[side])
                                                                      : contact.colliders[side];
                GameObject* gameObject = receiver != nullptr ? receiver->GetGameObject() : nullptr;
                if (gameObject == nullptr)
                    continue;
                MessagePayload payload;
                payload.kind = kMessageParameterCollision;
                payload.value.pointer = &contact;
                gameObject->SendMessageToComponents(message, payload);
            }
        }
    }
    m_RecordedContacts.ResizeWithValue(0, RecordedContact{});
    m_RecordedContactPoints.ResizeWithValue(0, RecordedContactPoint{});
}

void PhysicsManager::SendJointBreakMessages()
{
    const size_t count = m_RecordedJointBreaks.size();
    for (size_t i = 0; i < count; ++i)
    {
        const RecordedJointBreak record = m_RecordedJointBreaks[i];
        auto* joint = dynamic_cast<Component*>(static_cast<Object*>(PPtr<Object>(record.jointInstanceID)));
        GameObject* gameObject = joint != nullptr ? joint->GetGameObject() : nullptr;
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
            gameObject->SendMessageToComponents(kOnJointBreak, MessagePayload::Float(record.impulse));
        // The handler may have destroyed the joint itself.
        joint = dynamic_cast<Component*>(static_cast<Object*>(PPtr<Object>(record.jointInstanceID)));
        if (joint != nullptr && joint->GetGameObject() != nullptr)
        {
            SetImmediateDestroyForbidden(false);
            DestroyObjectChecked(joint, false);
            SetImmediateDestroyForbidden(true);
        }
    }
    m_RecordedJointBreaks.ResizeWithValue(0, RecordedJointBreak{});
}

void PhysicsManager::RebuildEmptyScene()
{
    NxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    // A cloth counts as content too: its component holds the kit cloth the scene would take along.
    if (scene->getNbActors() != 0 || scene->getNbStaticShapes() != 0 || scene->getNbJoints() != 0 ||
        scene->getNbCloths() != 0)
        return;
    RemovePhysicsReports();
    PhysicMaterial::SaveAndReleaseAllKitMaterials();
    ReleaseMainPhysicsScene();
    CreatePhysicsScenes();
    InstallPhysicsReports();
    PhysicMaterial::RecreateAllKitMaterials();
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->Awaken(AwakeMode::ManagerFromCode);
}

bool PhysicsManager::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const
{
    const NxScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return false;
    NxRaycastHit kitHit;
    if (scene->raycastClosestShape(KitRay(ray), NX_ALL_SHAPES, kitHit, layerMask, KitRayDistance(maxDistance),
                                   kNxRaycastAllHints) == nullptr)
        return false;
    hit = HitOf(kitHit);
    return true;
}

const DynamicArray<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) const
{
    if (g_RaycastAllHits == nullptr)
    {
        void* storage = MemoryAllocate(sizeof(DynamicArray<RaycastHit>), alignof(DynamicArray<RaycastHit>), kMemPhysics,
                                       kAllocateOptionNone, __FILE__, __LINE__);
        g_RaycastAllHits = new (storage) DynamicArray<RaycastHit>(kMemPhysics);
    }
    DynamicArray<RaycastHit>& hits = *g_RaycastAllHits;
    hits.ResizeWithValue(0, RaycastHit{});
    if (const NxScene* scene = GetDynamicsScene())
    {
        RaycastCollector collector(hits);
        scene->raycastAllShapes(KitRay(ray), collector, NX_ALL_SHAPES, layerMask, KitRayDistance(maxDistance),
                                kNxRaycastAllHints);
    }
    return hits;
}

PhysicsManager* GetPhysicsManagerIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kPhysicsManagerSlot);
    return manager != nullptr && manager->GetClassID() == PhysicsManager::kClassID
               ? static_cast<PhysicsManager*>(manager)
               : nullptr;
}

PhysicsManager& GetPhysicsManager()
{
    return *GetPhysicsManagerIfExists();
}
