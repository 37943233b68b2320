#include "Kits/PhysicsKit/NxScene.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxLibraryShapes.h"
#include "Kits/PhysicsKit/NxMaterialCombine.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <cmath>

namespace
{
constexpr uint16_t kNxMaterialIndexLimit = 0xFFFF;

NxMaterialDesc DefaultMaterialDesc()
{
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.5f;
    desc.staticFriction = 0.5f;
    return desc;
}

bool PairLess(const NxTouchingPair& a, const NxTouchingPair& b)
{
    if (a.serials[0] != b.serials[0])
        return a.serials[0] < b.serials[0];
    return a.serials[1] != b.serials[1] ? a.serials[1] < b.serials[1] : a.trigger < b.trigger;
}

// The shape a manifold point's part index names: a compound's child, else the only shape.
NxShape* ShapeOfPart(const NxActor& actor, int part)
{
    if (actor.getNbShapes() == 0)
        return nullptr;
    if (actor.getNbShapes() == 1 || part < 0 || static_cast<uint32_t>(part) >= actor.getNbShapes())
        return actor.getShapes()[0];
    return actor.getShapes()[part];
}

NxShape* FirstTriggerShape(const NxActor& actor)
{
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        if (actor.getShapes()[i]->isTrigger())
            return actor.getShapes()[i];
    }
    return nullptr;
}
} // namespace

bool NxOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* actor0 = static_cast<const NxActor*>(object0->getUserPointer());
    const auto* actor1 = static_cast<const NxActor*>(object1->getUserPointer());
    if (actor0 == nullptr || actor1 == nullptr)
        return true;
    return scene->ShouldCollide(*actor0, *actor1);
}

NxScene::NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc)
    : m_SDK(&sdk), m_World(NxKitNew<NxSceneWorld>()), m_ContactReport(desc.userContactReport),
      m_TriggerReport(desc.userTriggerReport), m_Notify(desc.userNotify), m_MaxTimestep(desc.maxTimestep),
      m_MaxIter(desc.maxIter), m_TimeStepMethod(desc.timeStepMethod)
{
    for (uint32_t& flags : m_GroupCollision)
        flags = 0xFFFFFFFFu;
    for (auto& row : m_ActorGroupPairFlags)
        for (uint32_t& flags : row)
            flags = 0;

    NxSceneWorld& world = *m_World;
    world.configuration = NxKitNew<btDefaultCollisionConfiguration>();
    world.dispatcher = NxKitNew<btCollisionDispatcher>(world.configuration);
    world.broadphase = NxKitNew<btDbvtBroadphase>();
    world.solver = NxKitNew<btSequentialImpulseConstraintSolver>();
    world.world = NxKitNew<NxDynamicsWorld>(world.dispatcher, world.broadphase, world.solver, world.configuration);
    // Static actors never move by themselves; a teleport refreshes its own bounds.
    world.world->setForceUpdateAllAabbs(false);
    world.world->setGravity(ToBullet(desc.gravity));
    world.world->getSolverInfo().m_numIterations = static_cast<int>(desc.solverIterations);
    world.filter.scene = this;
    world.world->getPairCache()->setOverlapFilterCallback(&world.filter);
    world.materials.push_back(NxKitNew<NxMaterial>(uint16_t{0}, DefaultMaterialDesc()));
    NxInstallMaterialCombining();
}

NxScene::~NxScene()
{
    NxSceneWorld& world = *m_World;
    while (world.cloths.size() > 0)
        releaseCloth(*world.cloths[world.cloths.size() - 1]);
    while (world.joints.size() > 0)
        releaseJoint(*world.joints[world.joints.size() - 1]);
    while (world.actors.size() > 0)
        releaseActor(*world.actors[world.actors.size() - 1]);
    for (int i = 0; i < world.materials.size(); ++i)
        NxKitDelete(world.materials[i]);
    world.materials.clear();
    NxKitDelete(world.world);
    NxKitDelete(world.solver);
    NxKitDelete(world.broadphase);
    NxKitDelete(world.dispatcher);
    NxKitDelete(world.configuration);
    NxKitDelete(m_World);
}

bool NxScene::ShouldCollide(const NxActor& a, const NxActor& b) const
{
    if (((a.m_ActorFlags | b.m_ActorFlags) & NX_AF_DISABLE_COLLISION) != 0)
        return false;
    const uint16_t groupA = a.m_ShapeCount > 0 ? a.m_Shapes[0]->getGroup() : 0;
    const uint16_t groupB = b.m_ShapeCount > 0 ? b.m_Shapes[0]->getGroup() : 0;
    return getGroupCollisionFlag(groupA, groupB);
}

void NxScene::simulate(float elapsedTime)
{
    btDiscreteDynamicsWorld& world = *m_World->world;
    if (!std::isfinite(elapsedTime) || elapsedTime < 0.0f)
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "simulate: the time must be finite and not negative",
                                             __FILE__, __LINE__);
        elapsedTime = 0.0f;
    }
    for (int i = 0; i < m_World->joints.size(); ++i)
    {
        m_World->joints[i]->PrepareStep(elapsedTime);
    }
    for (int i = 0; i < m_World->actors.size(); ++i)
        NxStepWheels(*m_World->actors[i], elapsedTime);
    if (elapsedTime == 0.0f)
    {
        // Time stands still: nothing moves, but touching pairs are still found and reported.
        world.performDiscreteCollisionDetection();
    }
    else if (m_TimeStepMethod == NxTimeStepMethod::Variable)
        world.stepSimulation(elapsedTime, 0);
    else
        world.stepSimulation(elapsedTime, static_cast<int>(m_MaxIter), m_MaxTimestep);
    if (elapsedTime > 0.0f)
    {
        for (int i = 0; i < m_World->joints.size(); ++i)
            m_World->joints[i]->Project();
    }
    m_World->lastStep = elapsedTime;
    StepCloths(elapsedTime);
    FindTouchingPairs();
    m_ResultsPending = true;
}

bool NxScene::fetchResults(NxSimulationStatus, bool)
{
    if (!m_ResultsPending)
        return false;
    m_ResultsPending = false;
    ReportPairs();
    ReportBrokenJoints();
    return true;
}

void NxScene::flushCaches()
{
    // The library keeps no caches beyond its contact manifolds, which it refreshes each step.
}

void NxScene::setTiming(float maxTimestep, uint32_t maxIter, NxTimeStepMethod method)
{
    if (!std::isfinite(maxTimestep) || maxTimestep <= 0.0f || maxIter == 0)
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "setTiming: invalid timing", __FILE__, __LINE__);
        return;
    }
    m_MaxTimestep = maxTimestep;
    m_MaxIter = maxIter;
    m_TimeStepMethod = method;
}

void NxScene::setGravity(const NxVec3& gravity)
{
    if (NxIsFinite(gravity))
        m_World->world->setGravity(ToBullet(gravity));
}

NxVec3 NxScene::getGravity() const
{
    return FromBullet(m_World->world->getGravity());
}

void NxScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    if (group1 >= kNxCollisionGroupCount || group2 >= kNxCollisionGroupCount)
        return;
    const auto set = [collide](uint32_t& flags, uint16_t bit) {
        flags = collide ? flags | (1u << bit) : flags & ~(1u << bit);
    };
    set(m_GroupCollision[group1], group2);
    set(m_GroupCollision[group2], group1);
}

bool NxScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    if (group1 >= kNxCollisionGroupCount || group2 >= kNxCollisionGroupCount)
        return true;
    return (m_GroupCollision[group1] & (1u << group2)) != 0;
}

void NxScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    if (group1 >= kNxCollisionGroupCount || group2 >= kNxCollisionGroupCount)
        return;
    m_ActorGroupPairFlags[group1][group2] = flags;
    m_ActorGroupPairFlags[group2][group1] = flags;
}

uint32_t NxScene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    if (group1 >= kNxCollisionGroupCount || group2 >= kNxCollisionGroupCount)
        return 0;
    return m_ActorGroupPairFlags[group1][group2];
}

NxActor* NxScene::createActor(const NxActorDesc& desc)
{
    const bool shapesGiven = desc.shapes != nullptr && desc.shapeCount > 0;
    bool valid = (shapesGiven || (desc.body != nullptr && desc.shapeCount == 0)) && NxIsFinite(desc.globalPose.position) &&
                 NxIsFinite(desc.globalPose.orientation) && desc.group < kNxCollisionGroupCount;
    for (uint32_t i = 0; valid && i < desc.shapeCount; ++i)
        valid = desc.shapes[i].isValid();
    if (valid && desc.body != nullptr)
        valid = std::isfinite(desc.body->mass) && desc.body->mass >= 0.0f && NxIsFinite(desc.body->linearVelocity) &&
                NxIsFinite(desc.body->angularVelocity) && std::isfinite(desc.body->linearDamping) &&
                desc.body->linearDamping >= 0.0f && std::isfinite(desc.body->angularDamping) &&
                desc.body->angularDamping >= 0.0f && NxIsFinite(desc.body->massSpaceInertia);
    btCollisionShape* shape = valid ? NxMakeActorShape(desc.shapes, desc.shapeCount) : nullptr;
    if (shape == nullptr)
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "createActor: invalid actor description", __FILE__,
                                             __LINE__);
        return nullptr;
    }

    NxActor* actor = NxKitNew<NxActor>();
    actor->m_Scene = this;
    actor->userData = desc.userData;
    actor->m_Group = desc.group;
    actor->m_ActorFlags = desc.flags;
    actor->m_Serial = m_NextActorSerial++;
    actor->m_IsDynamic = desc.body != nullptr;
    actor->m_CollisionShape = shape;
    actor->m_ShapeCount = desc.shapeCount;
    actor->m_Shapes = static_cast<NxShape**>(NxKitAllocate(sizeof(NxShape*) * (desc.shapeCount > 0 ? desc.shapeCount : 1)));
    for (uint32_t i = 0; i < desc.shapeCount; ++i)
        actor->m_Shapes[i] = NxKitNew<NxShape>(*actor, desc.shapes[i]);
    actor->NoteTriggers();
    NxAssignLibraryParts(*shape, actor->m_Shapes, actor->m_ShapeCount);

    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (actor->m_IsDynamic)
    {
        actor->m_Mass = desc.body->mass > 0.0f ? desc.body->mass : 1.0f;
        actor->m_SolverIterations = desc.body->solverIterationCount;
        if (desc.shapeCount > 0)
            shape->calculateLocalInertia(actor->m_Mass, inertia);
        else
            inertia = ToBullet(desc.body->massSpaceInertia);
        actor->m_Inertia = FromBullet(inertia);
        actor->m_BodyFlags = desc.body->flags;
    }
    btRigidBody::btRigidBodyConstructionInfo info(actor->m_Mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBullet(desc.globalPose);
    const NxMaterial* material = shapesGiven ? getMaterialFromIndex(desc.shapes[0].materialIndex) : nullptr;
    if (material == nullptr)
        material = m_World->materials[0];
    info.m_friction = material->getDesc().dynamicFriction;
    info.m_restitution = material->getDesc().restitution;
    if (actor->m_IsDynamic)
    {
        info.m_linearDamping = desc.body->linearDamping;
        info.m_angularDamping = desc.body->angularDamping;
        info.m_linearSleepingThreshold = desc.body->sleepLinearVelocity >= 0.0f
                                             ? desc.body->sleepLinearVelocity
                                             : std::sqrt(m_SDK->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
        info.m_angularSleepingThreshold = desc.body->sleepAngularVelocity >= 0.0f
                                              ? desc.body->sleepAngularVelocity
                                              : std::sqrt(m_SDK->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
    }
    actor->m_Body = NxKitNew<btRigidBody>(info);
    actor->m_Body->setUserPointer(actor);
    // Each new contact point takes its friction and restitution from the two shapes' materials.
    actor->m_Body->setCollisionFlags(actor->m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (actor->m_AllTriggers)
        actor->m_Body->setCollisionFlags(actor->m_Body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (actor->m_IsDynamic)
    {
        actor->m_Body->setLinearVelocity(ToBullet(desc.body->linearVelocity));
        actor->m_Body->setAngularVelocity(ToBullet(desc.body->angularVelocity));
    }
    actor->ApplyBodyFlags();
    actor->ApplyContinuousCollision();
    m_World->world->addRigidBody(actor->m_Body);
    actor->m_ListedInWorld = true;
    if (actor->m_IsDynamic && desc.body->wakeUpCounter <= 0.0f && !actor->readBodyFlag(NX_BF_KINEMATIC))
        actor->m_Body->setActivationState(ISLAND_SLEEPING);
    m_World->actors.push_back(actor);
    return actor;
}

void NxScene::releaseActor(NxActor& actor)
{
    // A joint never outlives either of its actors.
    for (int i = m_World->joints.size() - 1; i >= 0; --i)
    {
        NxJoint& joint = *m_World->joints[i];
        if (joint.m_Actors[0] == &actor || joint.m_Actors[1] == &actor)
            releaseJoint(joint);
    }
    ForgetActor(actor);
    if (actor.m_ListedInWorld)
        m_World->world->removeRigidBody(actor.m_Body);
    NxKitDelete(actor.m_Body);
    NxDeleteLibraryShape(actor.m_CollisionShape);
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
        NxKitDelete(actor.m_Shapes[i]);
    NxKitFree(actor.m_Shapes);
    m_World->actors.remove(&actor);
    NxKitDelete(&actor);
}

uint32_t NxScene::getNbActors() const
{
    return static_cast<uint32_t>(m_World->actors.size());
}

uint32_t NxScene::getNbStaticShapes() const
{
    uint32_t count = 0;
    for (int i = 0; i < m_World->actors.size(); ++i)
    {
        if (!m_World->actors[i]->isDynamic())
            count += m_World->actors[i]->getNbShapes();
    }
    return count;
}

NxMaterial* NxScene::createMaterial(const NxMaterialDesc& desc)
{
    if (!desc.isValid())
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "createMaterial: invalid material description",
                                             __FILE__, __LINE__);
        return nullptr;
    }
    btAlignedObjectArray<NxMaterial*>& materials = m_World->materials;
    int index = 1;
    while (index < materials.size() && materials[index] != nullptr)
        ++index;
    if (index >= kNxMaterialIndexLimit)
        return nullptr;
    NxMaterial* material = NxKitNew<NxMaterial>(static_cast<uint16_t>(index), desc);
    if (index == materials.size())
        materials.push_back(material);
    else
        materials[index] = material;
    return material;
}

void NxScene::releaseMaterial(NxMaterial& material)
{
    const uint16_t index = material.getMaterialIndex();
    if (index == 0 || index >= m_World->materials.size() || m_World->materials[index] != &material)
        return;
    m_World->materials[index] = nullptr;
    NxKitDelete(&material);
}

NxMaterial* NxScene::getMaterialFromIndex(uint16_t index) const
{
    return index < m_World->materials.size() ? m_World->materials[index] : nullptr;
}

uint32_t NxScene::getNbMaterials() const
{
    uint32_t count = 0;
    for (int i = 0; i < m_World->materials.size(); ++i)
        count += m_World->materials[i] != nullptr ? 1 : 0;
    return count;
}

void NxDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    btDispatcher& dispatcher = *getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const auto* actor0 = static_cast<const NxActor*>(manifold->getBody0()->getUserPointer());
        const auto* actor1 = static_cast<const NxActor*>(manifold->getBody1()->getUserPointer());
        if (actor0 == nullptr || actor1 == nullptr || manifold->getNumContacts() == 0)
            continue;
        const bool mixed0 = actor0->m_HasTrigger && !actor0->m_AllTriggers;
        const bool mixed1 = actor1->m_HasTrigger && !actor1->m_AllTriggers;
        if (!mixed0 && !mixed1)
            continue;
        // A manifold holds the points of one pair of parts.
        const btManifoldPoint& point = manifold->getContactPoint(0);
        const NxShape* shape0 = ShapeOfPart(*actor0, point.m_index0);
        const NxShape* shape1 = ShapeOfPart(*actor1, point.m_index1);
        const bool trigger = (shape0 != nullptr && shape0->isTrigger()) || (shape1 != nullptr && shape1->isTrigger());
        manifold->setContactProcessingThreshold(
            trigger ? -BT_LARGE_FLOAT
                    : std::min(manifold->getBody0()->getContactProcessingThreshold(),
                               manifold->getBody1()->getContactProcessingThreshold()));
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void NxScene::FindTouchingPairs()
{
    NxSceneWorld& world = *m_World;
    world.previousPairs.copyFromArray(world.currentPairs);
    world.currentPairs.resize(0);
    world.points.resize(0);
    const float touchDistance = m_SDK->getParameter(NX_SKIN_WIDTH);
    const float step = world.lastStep;
    btDispatcher& dispatcher = *world.dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        auto* actor0 = static_cast<NxActor*>(manifold->getBody0()->getUserPointer());
        auto* actor1 = static_cast<NxActor*>(manifold->getBody1()->getUserPointer());
        if (actor0 == nullptr || actor1 == nullptr)
            continue;
        const bool swapped = actor1->m_Serial < actor0->m_Serial;
        if (swapped)
            std::swap(actor0, actor1);
        NxTouchingPair pair{{actor0, actor1}, {actor0->m_Serial, actor1->m_Serial},
                            static_cast<uint32_t>(world.points.size()), 0, NxVec3{}, NxVec3{}, {nullptr, nullptr}, -1, 0};
        btVector3 normalForce(0.0f, 0.0f, 0.0f);
        btVector3 frictionForce(0.0f, 0.0f, 0.0f);
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > touchDistance)
                continue;
            // The library's normal points from body 1 to body 0 of the manifold.
            const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            NxContactPoint contact{FromBullet(point.getPositionWorldOnB()), FromBullet(normal), point.getDistance(),
                                   {nullptr, nullptr}};
            contact.shapes[0] = ShapeOfPart(*actor0, swapped ? point.m_index1 : point.m_index0);
            contact.shapes[1] = ShapeOfPart(*actor1, swapped ? point.m_index0 : point.m_index1);
            world.points.push_back(contact);
            ++pair.pointCount;
            if (step > 0.0f)
            {
                normalForce += normal * (point.getAppliedImpulse() / step);
                frictionForce += (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                  point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) /
                                 step;
            }
        }
        if (pair.pointCount == 0)
            continue;
        pair.shapes[0] = world.points[static_cast<int>(pair.firstPoint)].shapes[0];
        pair.shapes[1] = world.points[static_cast<int>(pair.firstPoint)].shapes[1];
        // A touch of a trigger is the trigger's own pair, apart from the solid shapes' contact
        // of the same two actors.
        for (int side = 0; side < 2 && pair.triggerSide < 0; ++side)
        {
            NxShape* trigger = pair.shapes[side] != nullptr && pair.shapes[side]->isTrigger() ? pair.shapes[side]
                               : pair.actors[side]->m_AllTriggers                             ? FirstTriggerShape(*pair.actors[side])
                                                                                              : nullptr;
            if (trigger == nullptr)
                continue;
            pair.triggerSide = static_cast<int8_t>(side);
            pair.trigger = trigger->getSerial();
        }
        pair.sumNormalForce = FromBullet(normalForce);
        pair.sumFrictionForce = FromBullet(frictionForce);
        world.currentPairs.push_back(pair);
    }
    world.currentPairs.quickSort(PairLess);
}

void NxScene::ReportPairs()
{
    NxSceneWorld& world = *m_World;
    const auto report = [this, &world](const NxTouchingPair& pair, uint32_t event) {
        NxActor& a = *pair.actors[0];
        NxActor& b = *pair.actors[1];
        if (pair.triggerSide >= 0)
        {
            // The trigger the touch named; the other side's shape the touch named.
            const int triggerSide = pair.triggerSide;
            NxActor& triggerActor = *pair.actors[triggerSide];
            NxActor& otherActor = *pair.actors[1 - triggerSide];
            NxShape* trigger = pair.shapes[triggerSide] != nullptr && pair.shapes[triggerSide]->isTrigger()
                                   ? pair.shapes[triggerSide]
                                   : FirstTriggerShape(triggerActor);
            NxShape* other = pair.shapes[1 - triggerSide] != nullptr ? pair.shapes[1 - triggerSide]
                             : otherActor.getNbShapes() > 0        ? otherActor.getShapes()[0]
                                                                   : nullptr;
            const NxTriggerFlag status = event == NX_NOTIFY_ON_START_TOUCH ? NX_TRIGGER_STATUS_ENTER
                                         : event == NX_NOTIFY_ON_END_TOUCH ? NX_TRIGGER_STATUS_LEAVE
                                                                           : NX_TRIGGER_STATUS_STAY;
            if (m_TriggerReport != nullptr && trigger != nullptr && other != nullptr &&
                trigger->getFlag(static_cast<NxShapeFlag>(status)))
                m_TriggerReport->onTrigger(*trigger, *other, status);
            return;
        }
        const uint32_t events = getActorGroupPairFlags(a.m_Group, b.m_Group) & event;
        if (events == 0 || m_ContactReport == nullptr)
            return;
        NxContactPair contact;
        contact.actors[0] = &a;
        contact.actors[1] = &b;
        if (event != NX_NOTIFY_ON_END_TOUCH)
        {
            contact.points = world.points.size() > 0 ? &world.points[static_cast<int>(pair.firstPoint)] : nullptr;
            contact.pointCount = pair.pointCount;
            contact.sumNormalForce = pair.sumNormalForce;
            contact.sumFrictionForce = pair.sumFrictionForce;
        }
        m_ContactReport->onContactNotify(contact, events);
    };

    // Both lists are sorted: one walk finds the pairs that began, went on and ended.
    int previous = 0;
    int current = 0;
    while (previous < world.previousPairs.size() || current < world.currentPairs.size())
    {
        if (current >= world.currentPairs.size() ||
            (previous < world.previousPairs.size() && PairLess(world.previousPairs[previous], world.currentPairs[current])))
            report(world.previousPairs[previous++], NX_NOTIFY_ON_END_TOUCH);
        else if (previous >= world.previousPairs.size() ||
                 PairLess(world.currentPairs[current], world.previousPairs[previous]))
            report(world.currentPairs[current++], NX_NOTIFY_ON_START_TOUCH);
        else
        {
            ++previous;
            report(world.currentPairs[current++], NX_NOTIFY_ON_TOUCH);
        }
    }
}

void NxScene::ForgetShape(const NxShape& shape)
{
    for (btAlignedObjectArray<NxTouchingPair>* pairs : {&m_World->previousPairs, &m_World->currentPairs})
    {
        for (int i = 0; i < pairs->size(); ++i)
        {
            for (NxShape*& named : (*pairs)[i].shapes)
                named = named == &shape ? nullptr : named;
        }
    }
}

void NxScene::ForgetActor(const NxActor& actor)
{
    for (btAlignedObjectArray<NxTouchingPair>* pairs : {&m_World->previousPairs, &m_World->currentPairs})
    {
        int kept = 0;
        for (int i = 0; i < pairs->size(); ++i)
        {
            if ((*pairs)[i].actors[0] != &actor && (*pairs)[i].actors[1] != &actor)
                (*pairs)[kept++] = (*pairs)[i];
        }
        pairs->resize(kept);
    }
}

NxJoint* NxScene::createJoint(const NxPointJointDesc& desc)
{
    const auto here = [this](const NxActor* actor) { return actor == nullptr || &actor->getScene() == this; };
    if (desc.actors[0] == nullptr || !desc.actors[0]->isDynamic() || !here(desc.actors[1]) || !here(desc.actors[0]) ||
        !NxIsFinite(desc.globalAnchor) || std::isnan(desc.maxForce) || desc.maxForce <= 0.0f)
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "createJoint: invalid joint description", __FILE__,
                                             __LINE__);
        return nullptr;
    }
    btRigidBody& a = *desc.actors[0]->m_Body;
    const btVector3 anchor = ToBullet(desc.globalAnchor);
    const btVector3 pivotA = a.getWorldTransform().inverse() * anchor;
    btTypedConstraint* constraint = nullptr;
    if (desc.actors[1] != nullptr)
    {
        btRigidBody& b = *desc.actors[1]->m_Body;
        constraint = NxKitNew<btPoint2PointConstraint>(a, b, pivotA, b.getWorldTransform().inverse() * anchor);
    }
    else
        constraint = NxKitNew<btPoint2PointConstraint>(a, pivotA);
    NxJoint* joint = NxKitNew<NxJoint>();
    joint->m_Scene = this;
    joint->m_Actors[0] = desc.actors[0];
    joint->m_Actors[1] = desc.actors[1];
    joint->m_Constraint = constraint;
    joint->m_Feedback = NxKitNew<btJointFeedback>();
    constraint->setJointFeedback(joint->m_Feedback);
    joint->m_MaxForce = desc.maxForce;
    joint->userData = desc.userData;
    m_World->world->addConstraint(constraint, true);
    m_World->joints.push_back(joint);
    return joint;
}

void NxScene::releaseJoint(NxJoint& joint)
{
    if (m_World->joints.findLinearSearch(&joint) == m_World->joints.size())
        return;
    m_World->world->removeConstraint(joint.m_Constraint);
    NxKitDelete(joint.m_Constraint);
    NxKitDelete(joint.m_Feedback);
    NxKitDelete(joint.m_WorldBody);
    m_World->joints.remove(&joint);
    NxKitDelete(&joint);
}

uint32_t NxScene::getNbJoints() const
{
    return static_cast<uint32_t>(m_World->joints.size());
}

void NxScene::ReportBrokenJoints()
{
    btAlignedObjectArray<NxJoint*> broken;
    for (int i = 0; i < m_World->joints.size(); ++i)
    {
        NxJoint& joint = *m_World->joints[i];
        joint.CheckTorque();
        // A joint the notify keeps is told of once.
        if (joint.isBroken() && !joint.m_BreakReported)
            broken.push_back(m_World->joints[i]);
    }
    for (int i = 0; i < broken.size(); ++i)
    {
        NxJoint& joint = *broken[i];
        joint.m_BreakReported = true;
        // The force summed over the joint's rows, over the step it broke in.
        const float impulse = joint.m_Feedback->m_appliedForceBodyA.length() * m_World->lastStep;
        if (m_Notify == nullptr || m_Notify->onJointBreak(impulse, joint))
            releaseJoint(joint);
    }
}
