#include "Modules/Physics/ConstantForce.h"

#include "Modules/Physics/Rigidbody.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"

ConstantForce::~ConstantForce()
{
    m_FixedUpdateNode.Unlink();
}

void ConstantForce::RegisterClassCallbacks()
{
    ClassRegistration<ConstantForce>::RegisterClassCallbacks();
}

void ConstantForce::Reset()
{
    Base::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::FixedUpdate()
{
    GameObject* gameObject = GetGameObject();
    auto* body = gameObject != nullptr
                     ? static_cast<Rigidbody*>(gameObject->FindComponentDerivedFrom(Rigidbody::kClassID))
                     : nullptr;
    if (body == nullptr)
    {
        ReportLogMessage("ConstantForce requires a Rigidbody component, but non is present.", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    body->AddForce(m_Force, ForceMode::Force);
    body->AddRelativeForce(m_RelativeForce, ForceMode::Force);
    body->AddTorque(m_Torque, ForceMode::Force);
    body->AddRelativeTorque(m_RelativeTorque, ForceMode::Force);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kExecutionOrder);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ConstantForce)
