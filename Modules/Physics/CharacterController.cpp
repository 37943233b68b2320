#include "Modules/Physics/CharacterController.h"

#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kMinControllerSize = 0.00001f;

// The controller manager's blocks come from the C heap, apart from the engine's labels.
class ControllerManagerAllocator final : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char*, int) override { return std::malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, NxMemoryType) override { return std::malloc(size); }
    void* malloc(size_t size) override { return std::malloc(size); }
    void* malloc(size_t size, NxMemoryType) override { return std::malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
};

ControllerManagerAllocator g_ControllerAllocator;
NxControllerManager* g_ControllerManager = nullptr;
ControllerHitReport g_HitReport;
ControllerHitConverter g_HitConverter = nullptr;

std::vector<CharacterController*>& LiveControllers()
{
    static std::vector<CharacterController*> controllers;
    return controllers;
}

void OnRootMotionMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    if (payload.value.pointer != nullptr)
        static_cast<CharacterController*>(receiver)->RootMotion(
            *static_cast<AnimatorRootMotionRecord*>(payload.value.pointer));
}
} // namespace

NxControllerManager* GetCharacterControllerManager()
{
    if (g_ControllerManager == nullptr)
        g_ControllerManager = NxCreateControllerManager(&g_ControllerAllocator);
    return g_ControllerManager;
}

void ReleaseCharacterControllerManager()
{
    NxReleaseControllerManager(g_ControllerManager);
    g_ControllerManager = nullptr;
}

void SetControllerHitConverter(ControllerHitConverter converter)
{
    g_HitConverter = converter;
}

NxControllerAction ControllerHitReport::onShapeHit(const NxControllerShapeHit& hit)
{
    auto* controller = static_cast<CharacterController*>(hit.controller->getUserData());
    GameObject* gameObject = controller != nullptr ? controller->GetGameObject() : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
        return NX_ACTION_NONE;
    ControllerHitRecord record;
    record.collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    record.point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                            static_cast<float>(hit.worldPos.z));
    record.normal = FromKit(hit.worldNormal);
    record.moveDirection = FromKit(hit.dir);
    record.moveLength = hit.length;
    m_Hits.push_back(record);
    return NX_ACTION_NONE;
}

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

CharacterController::~CharacterController()
{
    Cleanup();
    if (m_Listed)
    {
        std::vector<CharacterController*>& live = LiveControllers();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
}

void ReleaseAllCharacterControllers()
{
    for (CharacterController* controller : LiveControllers())
        controller->Cleanup();
    ReleaseCharacterControllerManager();
}

void CharacterController::RegisterClassCallbacks()
{
    ClassRegistration<CharacterController>::RegisterClassCallbacks(&CharacterController::InitializeClass);
}

void CharacterController::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &OnRootMotionMessage, kOnAnimatorMoveBuiltin.parameterKind);
}

void CharacterController::Reset()
{
    Base::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CharacterController::SmartReset()
{
    Base::SmartReset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetRadius(std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z));
        SetHeight(2.0f * (bounds.m_Center.y + bounds.m_Extent.y));
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}

void CharacterController::Awaken(AwakeMode mode)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
        Create(nullptr);
    Base::Awaken(mode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ReportLogMessage("A Character Controller cannot be a trigger.", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
    Base::SetIsTrigger(false);
}

float CharacterController::GetKitRadius()
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetLossyWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    return std::max(m_Radius * std::max(std::fabs(s.x), std::fabs(s.z)), kMinControllerSize);
}

float CharacterController::GetKitHeight()
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetLossyWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    // The kit's height is the distance between the two sphere centres; the unclamped radius
    // is taken off.
    const float radius = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    return std::max(std::max(std::fabs(m_Height * s.y), kMinControllerSize) - 2.0f * radius, kMinControllerSize);
}

Vector3f CharacterController::WorldCenter()
{
    Transform* transform = GetOwnTransform();
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

NxCapsuleControllerDesc CharacterController::MakeDesc()
{
    NxCapsuleControllerDesc desc;
    const Vector3f center = WorldCenter();
    desc.position = NxExtendedVec3{center.x, center.y, center.z};
    desc.upDirection = NX_Y;
    // A limit outside 0 to 180 degrees (or none at all) is taken at the nearer end: beyond 90
    // every slope is walkable, as the cosine's floor of 0 gives.
    const float degrees = m_SlopeLimit >= 0.0f ? std::min(m_SlopeLimit, 180.0f) : 0.0f;
    desc.slopeLimit = std::max(std::cos(degrees / 360.0f * 2.0f * 3.1415927f), 0.0f);
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.userData = this;
    desc.radius = GetKitRadius();
    desc.height = GetKitHeight();
    desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
    desc.callback = &g_HitReport;
    desc.climbingMode = CLIMB_CONSTRAINED;
    return desc;
}

void CharacterController::Create(const Object*)
{
    NxScene* scene = GetDynamicsScene();
    NxControllerManager* controllers = GetCharacterControllerManager();
    GameObject* gameObject = GetGameObject();
    if (scene == nullptr || controllers == nullptr || gameObject == nullptr)
        return;
    const NxCapsuleControllerDesc desc = MakeDesc();
    if (m_Controller != nullptr)
        Cleanup();
    m_Controller = controllers->createController(scene, desc);
    if (m_Controller == nullptr)
        return;
    // Listed when it first holds a kit controller, on the main thread.
    if (!m_Listed)
    {
        LiveControllers().push_back(this);
        m_Listed = true;
    }
    NxActor& actor = *m_Controller->getActor();
    m_Shape = actor.getShapes()[0];
    m_Shape->userData = this;
    m_Shape->setGroup(static_cast<uint16_t>(gameObject->GetLayer()));
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    if (m_Controller != nullptr && g_ControllerManager != nullptr)
        g_ControllerManager->releaseController(*m_Controller);
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::ScaleChanged()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->setRadius(GetKitRadius());
    m_Controller->setHeight(GetKitHeight());
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ScaleChanged();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ScaleChanged();
}

void CharacterController::TransformChanged(int32_t mask)
{
    if (m_Controller == nullptr || m_PlacingTransform)
        return;
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
    if ((mask & kPositionChanged) != 0)
    {
        const Vector3f center = WorldCenter();
        m_Controller->setPosition(NxExtendedVec3{center.x, center.y, center.z});
        m_VerticalSpeed = 0.0f;
    }
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Base::GetBounds();
    const float radius = GetKitRadius();
    return AABB(WorldCenter(), Vector3f(radius, GetKitHeight() * 0.5f + radius, radius));
}

uint32_t CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    const NxExtendedVec3 before = m_Controller->getPosition();
    m_Controller->reportSceneChanged();
    uint32_t groups = 0xFFFFFFFFu;
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    GameObject* gameObject = GetGameObject();
    if (manager != nullptr && gameObject != nullptr && gameObject->GetLayer() < manager->GetLayerCollisionMatrix().size())
        groups = manager->GetLayerCollisionMatrix()[gameObject->GetLayer()];
    uint32_t flags = 0;
    m_Controller->move(ToKit(displacement), groups, m_MinMoveDistance, flags, 1.0f, nullptr);

    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    std::vector<ControllerHitRecord> hits;
    g_HitReport.TakeHits(hits);
    for (const ControllerHitRecord& hit : hits)
    {
        MessagePayload payload;
        payload.kind = kMessageParameterScriptObject;
        payload.scriptObject = g_HitConverter != nullptr ? g_HitConverter(hit, *this) : nullptr;
        if (GameObject* receiver = GetGameObject())
            receiver->SendMessageToComponents(kOnControllerColliderHit, payload);
        if (m_Controller == nullptr)
        {
            // A handler destroyed or disabled the controller: nothing of it is left to place.
            SetImmediateDestroyForbidden(wasForbidden);
            return flags;
        }
    }
    SetImmediateDestroyForbidden(wasForbidden);

    m_CollisionFlags = flags;
    if ((flags & NXCC_COLLISION_DOWN) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const NxExtendedVec3 after = m_Controller->getFilteredPosition();
    const TimeManager* time = GetTimeManagerIfExists();
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    m_Velocity = Vector3f(static_cast<float>(after.x - before.x), static_cast<float>(after.y - before.y),
                          static_cast<float>(after.z - before.z)) *
                 inverseDelta;
    if (Transform* transform = GetOwnTransform())
    {
        m_PlacingTransform = true;
        const Vector3f target(static_cast<float>(after.x), static_cast<float>(after.y), static_cast<float>(after.z));
        transform->SetPosition(transform->GetPositionPlacingLocalPointAt(target, m_Center));
        m_PlacingTransform = false;
    }
    return flags;
}

void CharacterController::RootMotion(AnimatorRootMotionRecord& record)
{
    if (!GetEnabled())
        return;
    const TimeManager* time = GetTimeManagerIfExists();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    const float gravity = manager != nullptr ? manager->GetGravity().y : -9.81f;
    m_VerticalSpeed += dt * gravity;
    const float weight = std::clamp(record.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = record.deltaPosition;
    displacement.y = dt * m_VerticalSpeed * weight + record.deltaPosition.y * (1.0f - weight);
    Move(displacement);
    if (Transform* transform = GetOwnTransform())
        transform->SetRotation(record.rootRotation);
    record.handled = true;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(CharacterController)
