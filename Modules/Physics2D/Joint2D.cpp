#include "Modules/Physics2D/Joint2D.h"

#include "Modules/Physics2D/Physics2DWorld.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <string>
#include <vector>

namespace
{
constexpr int32_t kComponentDestroyedMode = 2;
constexpr int32_t kGameObjectDestroyedMode = 3;

bool IsActive(Component* component)
{
    GameObject* gameObject = component != nullptr ? component->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

std::vector<Joint2D*> JointsOn(b2Body& body)
{
    std::vector<void*> owners;
    GetBodyJointUserData2D(body, owners);
    std::vector<Joint2D*> joints;
    for (void* owner : owners)
    {
        if (owner != nullptr)
            joints.push_back(static_cast<Joint2D*>(owner));
    }
    return joints;
}
} // namespace

void Joint2D::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (mode == AwakeMode::ManagerFromCode)
        Recreate(false);
}

void Joint2D::Reset()
{
    Base::Reset();
    DestroyJoint(true);
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::Deactivate(int32_t mode)
{
    DestroyJoint(mode == kComponentDestroyedMode || mode == kGameObjectDestroyedMode);
    Base::Deactivate(mode);
}

void Joint2D::AddToManager()
{
    Recreate(false);
}

void Joint2D::RemoveFromManager()
{
    DestroyJoint(false);
}

void Joint2D::Recreate(bool forget)
{
    DestroyJoint(forget);
    if (IsActive(this) && GetEnabled())
        Create();
}

void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    if (b2World* world = GetPhysics2DWorld())
        DestroyJoint2D(*world, m_Joint);
    m_Joint = nullptr;
}

Rigidbody2D* Joint2D::ResolveConnectedRigidbody() const
{
    Object* object = DereferenceInstanceID(m_ConnectedRigidBody.GetInstanceID());
    if (object == nullptr || object->GetClassID() != Rigidbody2D::kClassID)
        return nullptr;
    return static_cast<Rigidbody2D*>(object);
}

Rigidbody2D* Joint2D::GetOwnRigidbody()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<Rigidbody2D*>(gameObject->FindComponentExact(Rigidbody2D::kClassID));
}

bool Joint2D::CanCreate()
{
    if (!IsActive(this))
        return false;
    Rigidbody2D* connected = ResolveConnectedRigidbody();
    return connected == nullptr || IsActive(connected);
}

b2Body* Joint2D::GetOwnBody()
{
    Rigidbody2D* own = GetOwnRigidbody();
    if (own == nullptr)
        return nullptr;
    if (own->GetBody() == nullptr)
        own->CreateBody();
    return own->GetBody();
}

b2Body* Joint2D::GetConnectedBody()
{
    Rigidbody2D* connected = ResolveConnectedRigidbody();
    if (connected == nullptr)
        return GetPhysics2DGroundBody();
    if (connected->GetBody() == nullptr)
        connected->CreateBody();
    return connected->GetBody();
}

void Joint2D::CreateBox2DJoint(Joint2DDefinition& definition)
{
    if (!IsActive(this))
        return;
    b2World* world = GetPhysics2DWorld();
    b2Body* bodyA = GetOwnBody();
    b2Body* bodyB = GetConnectedBody();
    // A joint without a rigid body of its own has nothing to hold.
    if (world == nullptr || bodyA == nullptr || bodyB == nullptr)
        return;
    if (bodyA == bodyB)
    {
        const std::string message = std::string("Cannot create 2D joint on '") + GetGameObject()->GetNameText() +
                                    "' as it connects to itself.\n";
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, GetInstanceID());
        return;
    }
    definition.userData = this;
    definition.bodyA = bodyA;
    definition.bodyB = bodyB;
    definition.collideConnected = m_CollideConnected;
    m_Joint = CreateJoint2D(*world, definition);
    SetBodyAwake2D(*bodyA, true);
    SetBodyAwake2D(*bodyB, true);
}

void DestroyJointsOnBody2D(b2Body& body, bool forget)
{
    for (Joint2D* joint : JointsOn(body))
        joint->DestroyJoint(forget);
}

void RecreateJointsOnBody2D(b2Body& body)
{
    for (Joint2D* joint : JointsOn(body))
        joint->Recreate(false);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Joint2D)
