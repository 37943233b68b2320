#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

namespace scene_joints
{
bool IsValidOfItsKind(const NxJointDesc& desc)
{
    switch (desc.getType())
    {
    case NX_JOINT_REVOLUTE:
        return static_cast<const NxRevoluteJointDesc&>(desc).isValid();
    case NX_JOINT_D6:
        return static_cast<const NxD6JointDesc&>(desc).isValid();
    case NX_JOINT_DISTANCE:
        return static_cast<const NxDistanceJointDesc&>(desc).isValid();
    default:
        return false;
    }
}
} // namespace scene_joints

NxJoint* NxScene::createJoint(const NxJointDesc& desc)
{
    const auto here = [this](const NxActor* actor) { return actor == nullptr || &actor->getScene() == this; };
    if (!here(desc.actor[0]) || !here(desc.actor[1]) || !scene_joints::IsValidOfItsKind(desc))
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "createJoint: invalid joint description", __FILE__,
                                             __LINE__);
        return nullptr;
    }
    NxJoint* joint = NxKitNew<NxJoint>();
    joint->m_Scene = this;
    joint->m_Type = desc.getType();
    switch (desc.getType())
    {
    case NX_JOINT_REVOLUTE:
        joint->m_Revolute = static_cast<const NxRevoluteJointDesc&>(desc);
        break;
    case NX_JOINT_D6:
        joint->m_D6 = static_cast<const NxD6JointDesc&>(desc);
        break;
    default:
        joint->m_Distance = static_cast<const NxDistanceJointDesc&>(desc);
        break;
    }
    if (!joint->Build(desc))
    {
        NxKitDelete(joint);
        return nullptr;
    }
    m_World->joints.push_back(joint);
    return joint;
}
