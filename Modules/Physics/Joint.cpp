#include "Modules/Physics/Joint.h"

#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Every joint alive, for the bodies to find theirs.
std::vector<Joint*>& LiveJoints()
{
    static std::vector<Joint*> joints;
    return joints;
}

float KitLimit(float value)
{
    return std::isinf(value) && value > 0.0f ? Joint::kLargestFloat : value;
}
} // namespace

void OrthonormalizeJointAxes(Vector3f& axis, Vector3f& normal)
{
    const float axisLength = Magnitude(axis);
    axis = axisLength > 0.00001f ? axis / axisLength : Vector3f(1.0f, 0.0f, 0.0f);
    normal = normal - axis * Dot(axis, normal);
    const float normalLength = Magnitude(normal);
    if (normalLength >= 0.00001f)
    {
        normal = normal / normalLength;
        return;
    }
    if (std::fabs(axis.z) > 0.70710677f)
    {
        const float scale = 1.0f / std::sqrt(axis.y * axis.y + axis.z * axis.z);
        normal = Vector3f(0.0f, -axis.z * scale, axis.y * scale);
    }
    else
    {
        const float scale = 1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y);
        normal = Vector3f(-axis.y * scale, axis.x * scale, 0.0f);
    }
}

Joint::Joint(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
}

Joint::~Joint()
{
    ReleaseJoint();
    if (m_Listed)
    {
        std::vector<Joint*>& joints = LiveJoints();
        joints.erase(std::remove(joints.begin(), joints.end(), this), joints.end());
    }
}

void Joint::RegisterClassCallbacks()
{
    ClassRegistration<Joint>::RegisterClassCallbacks();
}

void Joint::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    List();
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        Create();
    else
        ReleaseJoint();
}

void Joint::CheckConsistency()
{
    Base::CheckConsistency();
    const Rigidbody* connected = m_ConnectedBody;
    if (connected != nullptr && connected == GetOwnBody())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Base::Reset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f);
    else
        m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Deactivate(int32_t mode)
{
    Base::Deactivate(mode);
    ReleaseJoint();
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplyAnchorsAndAxes(kAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyAnchorsAndAxes(kAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyAnchorsAndAxes(kAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    ApplyAnchorsAndAxes(kAxes | kAnchors);
}

Transform* Joint::GetOwnTransform()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Transform* Joint::GetConnectedTransform()
{
    Rigidbody* connected = m_ConnectedBody;
    GameObject* gameObject = connected != nullptr ? connected->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Rigidbody* Joint::GetOwnBody()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->FindComponentDerivedFrom(Rigidbody::kClassID))
                                 : nullptr;
}

bool Joint::IsLive()
{
    GameObject* gameObject = GetGameObject();
    return m_Joint != nullptr && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Joint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& own = *GetOwnTransform();
    Vector3f localAxis = SqrMagnitude(m_Axis) < 0.00001f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    anchor = own.TransformPoint(m_Anchor);
    Vector3f localNormal = Cross(localAxis, m_Anchor);
    OrthonormalizeJointAxes(localAxis, localNormal);
    axis = own.TransformDirection(localAxis);
    normal = own.TransformDirection(localNormal);
}

Vector3f Joint::GetConnectedWorldAnchor(bool autoConfigure)
{
    Transform* connected = GetConnectedTransform();
    if (autoConfigure)
    {
        const Vector3f anchor = GetOwnTransform()->TransformPoint(m_Anchor);
        if (connected == nullptr)
        {
            m_ConnectedAnchor = anchor;
            return anchor;
        }
        m_ConnectedAnchor = connected->InverseTransformPoint(anchor);
        return connected->TransformPoint(m_ConnectedAnchor);
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::SetupAnchorsAndAxes(NxJointDesc& desc, int32_t flags)
{
    Transform& own = *GetOwnTransform();
    Vector3f anchor, axis, normal;
    CalculateGlobalHingeSpace(anchor, axis, normal);
    const Vector3f connectedAnchor = GetConnectedWorldAnchor(m_AutoConfigureConnectedAnchor);
    if ((flags & kAnchors) != 0)
        desc.localAnchor[0] = ToKit(own.InverseTransformDirection(anchor - own.GetPosition()));
    if ((flags & kAxes) != 0)
    {
        desc.localNormal[0] = ToKit(own.InverseTransformDirection(normal));
        desc.localAxis[0] = ToKit(own.InverseTransformDirection(axis));
    }
    if (Transform* connected = GetConnectedTransform())
    {
        if ((flags & kAnchors) != 0)
            desc.localAnchor[1] = ToKit(connected->InverseTransformDirection(connectedAnchor - connected->GetPosition()));
        if ((flags & kAxes) != 0)
        {
            desc.localAxis[1] = ToKit(connected->InverseTransformDirection(axis));
            desc.localNormal[1] = ToKit(connected->InverseTransformDirection(normal));
        }
        return;
    }
    if ((flags & kAnchors) != 0)
        desc.localAnchor[1] = ToKit(connectedAnchor);
    if ((flags & kAxes) != 0)
    {
        desc.localAxis[1] = ToKit(axis);
        desc.localNormal[1] = ToKit(normal);
    }
}

NxActor* Joint::PrepareBodyActor(Rigidbody& body)
{
    if (body.GetActor() == nullptr || !body.IsInMainScene())
        body.CreateActor(true);
    if (!body.IsInMainScene())
        return nullptr;
    body.SetPoseFromTransform();
    return body.GetActor();
}

bool Joint::SetupJointDesc(NxJointDesc& desc, int32_t slot)
{
    desc.maxForce = KitLimit(m_BreakForce);
    desc.maxTorque = KitLimit(m_BreakTorque);
    m_BreakLink.instanceID = GetInstanceID();
    m_BreakLink.kitJoint = &m_Joint;
    desc.userData = &m_BreakLink;
    if (m_EnableCollision)
        desc.jointFlags |= NX_JF_COLLISION_ENABLED;
    else
        desc.jointFlags &= ~uint32_t{NX_JF_COLLISION_ENABLED};

    Rigidbody* own = GetOwnBody();
    if (own == nullptr)
    {
        // The kit would be handed no actor of the joint's own: the joint is not made.
        GameObject* gameObject = GetGameObject();
        const std::string message = std::string("The joint on the game object '") +
                                    (gameObject != nullptr ? gameObject->GetNameText() : "") +
                                    "' is not created: its game object has no Rigidbody.";
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
        ReleaseJoint();
        return false;
    }
    const int32_t other = 1 - slot;
    // Making an actor here tells this body's joints, this one among them: it is being made.
    const bool wasCreating = m_Creating;
    m_Creating = true;
    NxActor* ownActor = PrepareBodyActor(*own);
    bool changed = desc.actor[slot] != ownActor;
    desc.actor[slot] = ownActor;
    Rigidbody* connected = m_ConnectedBody;
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObject() : nullptr;
    NxActor* connectedActor = nullptr;
    if (connectedObject != nullptr && connectedObject->IsActiveInHierarchy())
        connectedActor = PrepareBodyActor(*connected);
    m_Creating = wasCreating;
    changed = changed || desc.actor[other] != connectedActor;
    desc.actor[other] = connectedActor;
    if (changed)
        ReleaseJoint();
    if (!m_FramesSet || m_Joint == nullptr)
    {
        SetupAnchorsAndAxes(desc, kAxes | kAnchors);
        m_FramesSet = true;
    }
    return true;
}

void Joint::List()
{
    // On the main thread, where awakening and creation run (loading may construct elsewhere).
    if (m_Listed)
        return;
    LiveJoints().push_back(this);
    m_Listed = true;
}

void Joint::CreateKitJoint(const NxJointDesc& desc)
{
    List();
    if (NxScene* scene = GetDynamicsScene())
        m_Joint = scene->createJoint(desc);
}

void Joint::ReleaseJoint()
{
    if (m_Joint == nullptr)
        return;
    if (NxScene* scene = GetDynamicsScene())
        scene->releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

bool Joint::UsesActor(const NxActor& actor) const
{
    return m_Joint != nullptr && (m_Joint->getActor(0) == &actor || m_Joint->getActor(1) == &actor);
}

bool Joint::UsesBody(Rigidbody& body)
{
    if (m_ConnectedBody.GetInstanceID() == body.GetInstanceID())
        return true;
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject == body.GetGameObject();
}

void ReleaseJointsOnActor(const NxActor& actor)
{
    for (Joint* joint : LiveJoints())
    {
        if (joint->UsesActor(actor))
            joint->ReleaseJoint();
    }
}

void RecreateJointsOnBody(Rigidbody& body)
{
    // A copy: creation may make other bodies' actors, which come back here.
    const std::vector<Joint*> joints = LiveJoints();
    for (Joint* joint : joints)
    {
        if (joint->m_Creating || !joint->UsesBody(body))
            continue;
        GameObject* gameObject = joint->GetGameObject();
        if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
            continue;
        joint->m_Creating = true;
        joint->Create();
        joint->m_Creating = false;
    }
}

void ForgetAllKitJoints()
{
    for (Joint* joint : LiveJoints())
        joint->m_Joint = nullptr;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Joint)
