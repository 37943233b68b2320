#include "Kits/PhysicsKit/NxActor.h"

#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxLibraryShapes.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <algorithm>
#include <cmath>

NxVec3 NxActor::getGlobalPosition() const
{
    return FromBullet(m_Body->getWorldTransform().getOrigin());
}

NxQuat NxActor::getGlobalOrientationQuat() const
{
    return FromBullet(m_Body->getWorldTransform().getRotation());
}

NxPose NxActor::getGlobalPose() const
{
    return NxPose{getGlobalPosition(), getGlobalOrientationQuat()};
}

void NxActor::setGlobalPose(const NxPose& pose)
{
    if (!NxIsFinite(pose.position) || !NxIsFinite(pose.orientation))
        return;
    const btTransform transform = ToBullet(pose);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    if (m_ListedInWorld)
        m_Scene->m_World->world->updateSingleAabb(m_Body);
}

void NxActor::moveGlobalPose(const NxPose& pose)
{
    if (!NxIsFinite(pose.position) || !NxIsFinite(pose.orientation))
        return;
    // The library takes a kinematic body's velocity from where it was and where it is put.
    m_Body->setWorldTransform(ToBullet(pose));
}

NxVec3 NxActor::getLinearVelocity() const
{
    return FromBullet(m_Body->getLinearVelocity());
}

NxVec3 NxActor::getAngularVelocity() const
{
    return FromBullet(m_Body->getAngularVelocity());
}

void NxActor::setLinearVelocity(const NxVec3& velocity)
{
    if (m_IsDynamic && NxIsFinite(velocity))
        m_Body->setLinearVelocity(ToBullet(velocity));
}

void NxActor::setAngularVelocity(const NxVec3& velocity)
{
    if (m_IsDynamic && NxIsFinite(velocity))
        m_Body->setAngularVelocity(ToBullet(velocity));
}

namespace
{
bool AppliesForces(const NxActor& actor, const NxVec3& value, NxForceMode mode)
{
    return actor.isDynamic() && !actor.readBodyFlag(NX_BF_KINEMATIC) && NxIsFinite(value) && mode <= NX_ACCELERATION;
}
} // namespace

void NxActor::addForce(const NxVec3& force, NxForceMode mode, bool wakeup)
{
    if (!AppliesForces(*this, force, mode))
        return;
    const btVector3 f = ToBullet(force);
    switch (mode)
    {
    case NX_FORCE:
        m_Body->applyCentralForce(f);
        break;
    case NX_ACCELERATION:
        m_Body->applyCentralForce(f * m_Mass);
        break;
    case NX_IMPULSE:
    case NX_SMOOTH_IMPULSE:
        m_Body->applyCentralImpulse(f);
        break;
    case NX_VELOCITY_CHANGE:
    case NX_SMOOTH_VELOCITY_CHANGE:
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor());
        break;
    }
    if (wakeup)
        m_Body->activate(true);
}

void NxActor::addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup)
{
    if (NxIsFinite(force))
        addForce(FromBullet(m_Body->getWorldTransform().getBasis() * ToBullet(force)), mode, wakeup);
}

void NxActor::addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup)
{
    if (!AppliesForces(*this, torque, mode))
        return;
    const btVector3 t = ToBullet(torque);
    switch (mode)
    {
    case NX_FORCE:
        m_Body->applyTorque(t);
        break;
    case NX_ACCELERATION:
        m_Body->applyTorque(m_Body->getInvInertiaTensorWorld().inverse() * t);
        break;
    case NX_IMPULSE:
    case NX_SMOOTH_IMPULSE:
        m_Body->applyTorqueImpulse(t);
        break;
    case NX_VELOCITY_CHANGE:
    case NX_SMOOTH_VELOCITY_CHANGE:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
        break;
    }
    if (wakeup)
        m_Body->activate(true);
}

void NxActor::addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup)
{
    if (NxIsFinite(torque))
        addTorque(FromBullet(m_Body->getWorldTransform().getBasis() * ToBullet(torque)), mode, wakeup);
}

void NxActor::setGlobalPosition(const NxVec3& position)
{
    setGlobalPose(NxPose{position, getGlobalOrientationQuat()});
}

void NxActor::setGlobalOrientationQuat(const NxQuat& orientation)
{
    setGlobalPose(NxPose{getGlobalPosition(), orientation});
}

void NxActor::moveGlobalPosition(const NxVec3& position)
{
    moveGlobalPose(NxPose{position, getGlobalOrientationQuat()});
}

void NxActor::moveGlobalOrientationQuat(const NxQuat& orientation)
{
    moveGlobalPose(NxPose{getGlobalPosition(), orientation});
}

void NxActor::setMass(float mass)
{
    if (!m_IsDynamic || !std::isfinite(mass) || mass <= 0.0f)
        return;
    m_Mass = mass;
    if (!readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
        m_Body->updateInertiaTensor();
    }
}

void NxActor::setMassSpaceInertiaTensor(const NxVec3& inertia)
{
    if (!m_IsDynamic || !NxIsFinite(inertia) || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
        return;
    m_Inertia = inertia;
    if (!readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
        m_Body->updateInertiaTensor();
    }
}

void NxActor::setLinearDamping(float damping)
{
    if (m_IsDynamic && std::isfinite(damping) && damping >= 0.0f)
        m_Body->setDamping(damping, m_Body->getAngularDamping());
}

void NxActor::setAngularDamping(float damping)
{
    if (m_IsDynamic && std::isfinite(damping) && damping >= 0.0f)
        m_Body->setDamping(m_Body->getLinearDamping(), damping);
}

float NxActor::getLinearDamping() const
{
    return m_Body->getLinearDamping();
}

float NxActor::getAngularDamping() const
{
    return m_Body->getAngularDamping();
}

bool NxActor::saveBodyToDesc(NxBodyDesc& desc) const
{
    if (!m_IsDynamic)
        return false;
    desc.mass = m_Mass;
    desc.massSpaceInertia = m_Inertia;
    desc.linearDamping = m_Body->getLinearDamping();
    desc.angularDamping = m_Body->getAngularDamping();
    desc.flags = m_BodyFlags;
    desc.solverIterationCount = m_SolverIterations;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    desc.wakeUpCounter = isSleeping() ? 0.0f : 0.4f;
    desc.sleepLinearVelocity = m_Body->getLinearSleepingThreshold();
    desc.sleepAngularVelocity = m_Body->getAngularSleepingThreshold();
    return true;
}

void NxActor::raiseActorFlag(NxActorFlag flag)
{
    m_ActorFlags |= flag;
    // Filed again, so that the broad phase asks about its pairs anew.
    if (m_ListedInWorld)
    {
        m_Scene->m_World->world->removeRigidBody(m_Body);
        m_Scene->m_World->world->addRigidBody(m_Body);
    }
}

void NxActor::clearActorFlag(NxActorFlag flag)
{
    m_ActorFlags &= ~static_cast<uint32_t>(flag);
    if (m_ListedInWorld)
    {
        m_Scene->m_World->world->removeRigidBody(m_Body);
        m_Scene->m_World->world->addRigidBody(m_Body);
    }
}

bool NxActor::isSleeping() const
{
    if (!m_IsDynamic)
        return true;
    return m_Body->getActivationState() == ISLAND_SLEEPING;
}

void NxActor::wakeUp(float)
{
    if (m_IsDynamic && !readBodyFlag(NX_BF_KINEMATIC))
        m_Body->activate(true);
}

void NxActor::putToSleep()
{
    if (!m_IsDynamic || readBodyFlag(NX_BF_KINEMATIC))
        return;
    m_Body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    m_Body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

void NxActor::raiseBodyFlag(NxBodyFlag flag)
{
    if (!m_IsDynamic)
        return;
    m_BodyFlags |= flag;
    ApplyBodyFlags();
}

void NxActor::clearBodyFlag(NxBodyFlag flag)
{
    if (!m_IsDynamic)
        return;
    m_BodyFlags &= ~static_cast<uint32_t>(flag);
    ApplyBodyFlags();
}

void NxActor::ApplyBodyFlags()
{
    if (!m_IsDynamic)
        return;
    btDiscreteDynamicsWorld* world = m_ListedInWorld ? m_Scene->m_World->world : nullptr;
    // The broad phase files bodies by kind: one that changes kind is filed again.
    if (world != nullptr)
        world->removeRigidBody(m_Body);

    int collisionFlags = m_Body->getCollisionFlags();
    if (readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        m_Body->setCollisionFlags(collisionFlags);
        m_Body->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
        collisionFlags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        m_Body->setCollisionFlags(collisionFlags);
        if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
            m_Body->forceActivationState(ACTIVE_TAG);
    }
    m_Body->updateInertiaTensor();

    const auto free = [this](uint32_t flag) { return readBodyFlag(static_cast<NxBodyFlag>(flag)) ? 0.0f : 1.0f; };
    m_Body->setLinearFactor(btVector3(free(NX_BF_FROZEN_POS_X), free(NX_BF_FROZEN_POS_Y), free(NX_BF_FROZEN_POS_Z)));
    m_Body->setAngularFactor(btVector3(free(NX_BF_FROZEN_ROT_X), free(NX_BF_FROZEN_ROT_Y), free(NX_BF_FROZEN_ROT_Z)));

    if (readBodyFlag(NX_BF_DISABLE_GRAVITY))
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    else
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);

    if (world != nullptr)
        world->addRigidBody(m_Body);
    if (readBodyFlag(NX_BF_DISABLE_GRAVITY))
        m_Body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
}

NxShape* NxActor::createShape(const NxShapeDesc& desc)
{
    btCollisionShape* probe = desc.isValid() ? NxMakeLibraryShape(desc) : nullptr;
    if (probe == nullptr)
    {
        m_Scene->getPhysicsSDK().getOutputStream().reportError(NXE_INVALID_PARAMETER,
                                                               "createShape: invalid shape description", __FILE__, __LINE__);
        return nullptr;
    }
    NxDeleteLibraryShape(probe);
    auto** shapes = static_cast<NxShape**>(NxKitAllocate(sizeof(NxShape*) * (m_ShapeCount + 1)));
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
        shapes[i] = m_Shapes[i];
    NxShape* shape = NxKitNew<NxShape>(*this, desc);
    shapes[m_ShapeCount] = shape;
    NxKitFree(m_Shapes);
    m_Shapes = shapes;
    ++m_ShapeCount;
    ShapesChanged(true);
    return shape;
}

void NxActor::releaseShape(NxShape& shape)
{
    if (m_ShapeCount <= 1 && !m_IsDynamic)
    {
        m_Scene->getPhysicsSDK().getOutputStream().reportError(
            NXE_INVALID_OPERATION, "releaseShape: an actor keeps its last shape", __FILE__, __LINE__);
        return;
    }
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
    {
        if (m_Shapes[i] != &shape)
            m_Shapes[kept++] = m_Shapes[i];
    }
    if (kept == m_ShapeCount)
        return;
    m_ShapeCount = kept;
    m_Scene->ForgetShape(shape);
    ShapesChanged(true);
    NxKitDelete(&shape);
}

void NxActor::updateMassFromShapes(float, float totalMass)
{
    if (!m_IsDynamic)
        return;
    if (totalMass > 0.0f && std::isfinite(totalMass))
        m_Mass = totalMass;
    btVector3 inertia(1.0f, 1.0f, 1.0f);
    if (m_ShapeCount > 0)
        m_CollisionShape->calculateLocalInertia(m_Mass, inertia);
    m_Inertia = FromBullet(inertia);
    if (!readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Body->setMassProps(m_Mass, inertia);
        m_Body->updateInertiaTensor();
    }
}

void NxActor::NoteTriggers()
{
    uint32_t triggers = 0;
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
        triggers += m_Shapes[i]->isTrigger() ? 1 : 0;
    m_HasTrigger = triggers > 0;
    m_AllTriggers = triggers > 0 && triggers == m_ShapeCount;
}

void NxActor::ApplyShapeSettings()
{
    NoteTriggers();
    const int flags = m_Body->getCollisionFlags();
    m_Body->setCollisionFlags(m_AllTriggers ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                            : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const NxMaterial* material = m_ShapeCount > 0 ? m_Scene->getMaterialFromIndex(m_Shapes[0]->getMaterial()) : nullptr;
    if (material == nullptr)
        material = m_Scene->getMaterialFromIndex(0);
    m_Body->setFriction(material->getDesc().dynamicFriction);
    m_Body->setRestitution(material->getDesc().restitution);
    ApplyContinuousCollision();
}

void NxActor::ApplyContinuousCollision()
{
    if (!m_IsDynamic)
        return;
    float radius = 0.0f;
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
    {
        const NxShape& shape = *m_Shapes[i];
        if (shape.getCCDSkeleton() == nullptr || shape.m_LibraryShape == nullptr)
            continue;
        btVector3 min;
        btVector3 max;
        shape.m_LibraryShape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        const float smallest = 0.5f * std::min({half.x(), half.y(), half.z()});
        radius = radius == 0.0f ? smallest : std::min(radius, smallest);
    }
    m_Body->setCcdSweptSphereRadius(radius);
    m_Body->setCcdMotionThreshold(radius);
}

float NxActor::getCCDMotionThreshold() const
{
    return m_Body->getCcdMotionThreshold();
}

void NxActor::ShapesChanged(bool geometry)
{
    btCollisionShape* shape = nullptr;
    if (geometry)
    {
        // Only mesh shapes fail here, and those come with cooking: the old geometry stays.
        shape = NxMakeActorShape(m_Shapes, m_ShapeCount);
        if (shape == nullptr)
        {
            NxAssignLibraryParts(*m_CollisionShape, m_Shapes, m_ShapeCount);
            return;
        }
    }
    // Filed again, the body's pairs and bounds are found anew with what changed.
    btDiscreteDynamicsWorld* world = m_ListedInWorld ? m_Scene->m_World->world : nullptr;
    if (world != nullptr)
        world->removeRigidBody(m_Body);
    if (shape != nullptr)
    {
        m_Body->setCollisionShape(shape);
        NxDeleteLibraryShape(m_CollisionShape);
        m_CollisionShape = shape;
        if (m_IsDynamic)
            updateMassFromShapes(0.0f, m_Mass);
    }
    ApplyShapeSettings();
    if (world != nullptr)
        world->addRigidBody(m_Body);
}
