#include "Modules/Physics/WheelCollider.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr WheelFrictionCurve kFreshFriction{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
constexpr float kRadiansPerDegree = 2.0f * 3.1415927f / 360.0f;
constexpr float kRpmPerRadianPerSecond = 60.0f / (2.0f * 3.1415927f);
} // namespace

NxTireFunctionDesc KitTireFunction(const WheelFrictionCurve& curve)
{
    return NxTireFunctionDesc{curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip, curve.asymptoteValue,
                              curve.stiffnessFactor};
}

void WheelCollider::Reset()
{
    Base::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_SuspensionSpring = JointSpring{1.0f, 0.0f, 0.0f};
    m_ForwardFriction = kFreshFriction;
    m_SidewaysFriction = kFreshFriction;
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

void WheelCollider::SmartReset()
{
    Base::SmartReset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetCenter(bounds.m_Center);
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kFreshFriction);
    SetSidewaysFriction(kFreshFriction);
}

void WheelCollider::Awaken(AwakeMode mode)
{
    if (m_Shape != nullptr)
    {
        // Every setting again, in the order the kit takes them.
        SetCenter(m_Center);
        m_Shape->setRadius(GetKitRadius());
        m_Shape->setSuspensionTravel(GetKitSuspensionDistance());
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Base::Awaken(mode);
}

float WheelCollider::GetKitRadius()
{
    Transform* transform = GetOwnTransform();
    const float sy = transform != nullptr ? transform->GetLossyWorldScale().y : 1.0f;
    return std::max(std::fabs(m_Radius * sy), kMinWheelSize);
}

float WheelCollider::GetKitSuspensionDistance()
{
    Transform* transform = GetOwnTransform();
    const float sy = transform != nullptr ? transform->GetLossyWorldScale().y : 1.0f;
    return std::max(std::fabs(m_SuspensionDistance * sy), kMinWheelSize);
}

NxWheelShapeDesc WheelCollider::MakeDesc()
{
    NxWheelShapeDesc desc;
    desc.radius = GetKitRadius();
    desc.suspensionTravel = GetKitSuspensionDistance();
    desc.suspension = NxWheelSpringDesc{m_SuspensionSpring.spring, m_SuspensionSpring.damper,
                                        m_SuspensionSpring.targetPosition};
    desc.inverseWheelMass = m_Mass < kMinWheelSize ? 100000.0f : 1.0f / m_Mass;
    desc.wheelFlags = 6;
    // The friction-free material the manager makes at start: the tire functions do the grip.
    desc.materialIndex = 2;
    desc.longitudalTireForceFunction = KitTireFunction(m_ForwardFriction);
    desc.lateralTireForceFunction = KitTireFunction(m_SidewaysFriction);
    desc.motorTorque = m_MotorTorque;
    desc.brakeTorque = m_BrakeTorque;
    desc.steerAngle = m_SteerAngle * kRadiansPerDegree;
    return desc;
}

void WheelCollider::Create(const Object* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    NxWheelShapeDesc desc = MakeDesc();
    SetIsTrigger(false);
    if (FindNewAttachedRigidbody(ignoreBody) == nullptr)
    {
        ReportLogMessage("WheelCollider requires an attached Rigidbody to function.", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    FinalizeCreate(desc, false, ignoreBody);
    if (m_Shape != nullptr)
        TransformChanged(kSetterPoseChange);
}

void WheelCollider::WakeActor()
{
    if (m_Shape != nullptr && m_Shape->getActor().isDynamic())
        m_Shape->getActor().wakeUp(kWakeCounter);
}

void WheelCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetKitRadius());
    m_Shape->setSuspensionTravel(GetKitSuspensionDistance());
    WakeActor();
}

bool WheelCollider::ComputeRelativePose(Transform&, Transform& body, NxPose& pose)
{
    return RelativePoseOf(ShapeWorldPose(m_Center), body, pose);
}

void WheelCollider::UpdateStaticPose()
{
    PlaceStaticShape(ShapeWorldPose(m_Center));
}

void WheelCollider::TransformChanged(int32_t mask)
{
    if (m_Shape == nullptr)
        return;
    // Unlike other colliders a wheel is not made again when re-parented.
    if (Object* body = GetAttachedRigidbody())
    {
        auto* bodyComponent = static_cast<Component*>(body);
        Transform* bodyTransform =
            bodyComponent->GetGameObject() != nullptr ? bodyComponent->GetGameObject()->GetTransform() : nullptr;
        NxPose local;
        if (bodyTransform != nullptr && RelativePoseOf(ShapeWorldPose(m_Center), *bodyTransform, local))
            m_Shape->setLocalPose(local);
    }
    else
        UpdateStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
    WakeActor();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    if (!(center == m_Center))
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetKitRadius());
    WakeActor();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance != m_SuspensionDistance)
        m_SuspensionDistance = distance;
    if (m_Shape == nullptr)
        return;
    m_Shape->setSuspensionTravel(GetKitSuspensionDistance());
    WakeActor();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    if (m_Shape == nullptr)
        return;
    m_Shape->setSuspension(NxWheelSpringDesc{spring.spring, spring.damper, spring.targetPosition});
    WakeActor();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!(curve == m_ForwardFriction))
        m_ForwardFriction = curve;
    if (m_Shape == nullptr)
        return;
    m_Shape->setLongitudalTireForceFunction(KitTireFunction(curve));
    WakeActor();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!(curve == m_SidewaysFriction))
        m_SidewaysFriction = curve;
    if (m_Shape == nullptr)
        return;
    m_Shape->setLateralTireForceFunction(KitTireFunction(curve));
    WakeActor();
}

void WheelCollider::SetMass(float mass)
{
    m_Mass = std::max(mass, kMinWheelSize);
    if (m_Shape == nullptr)
        return;
    m_Shape->setInverseWheelMass(1.0f / m_Mass);
    WakeActor();
}

bool WheelCollider::AcceptFinite(float value, const char* setting) const
{
    if (std::isfinite(value))
        return true;
    const std::string message = FormatString("Attempt to set %s to %s value in WheelCollider ignored!", setting,
                                             std::isnan(value) ? "NaN" : "infinite");
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    return false;
}

void WheelCollider::ApplyToShape(void (NxShape::*apply)(float), float value)
{
    if (m_Shape == nullptr)
        return;
    (m_Shape->*apply)(value);
    WakeActor();
}

void WheelCollider::SetMotorTorque(float torque)
{
    if (!AcceptFinite(torque, "motorTorque"))
        return;
    m_MotorTorque = torque;
    ApplyToShape(&NxShape::setMotorTorque, torque);
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (!AcceptFinite(torque, "brakeTorque"))
        return;
    if (torque < 0.0f)
    {
        ReportLogMessage("value must be greater than or equal to 0", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        torque = 0.0f;
    }
    m_BrakeTorque = torque;
    ApplyToShape(&NxShape::setBrakeTorque, torque);
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (!AcceptFinite(degrees, "steerAngle"))
        return;
    m_SteerAngle = degrees;
    ApplyToShape(&NxShape::setSteerAngle, degrees * kRadiansPerDegree);
}

float WheelCollider::GetRpm() const
{
    return m_Shape != nullptr ? m_Shape->getAxleSpeed() * kRpmPerRadianPerSecond : 0.0f;
}

bool WheelCollider::IsGrounded() const
{
    NxVec3 point;
    float compression = 0.0f;
    return m_Shape != nullptr && m_Shape->getContact(point, compression);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(WheelCollider)
