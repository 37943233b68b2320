#pragma once

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxMaterial.h"
#include "Kits/PhysicsKit/NxRaycast.h"
#include "Kits/PhysicsKit/NxUserReports.h"

#include <cstdint>

class NxCloth;
class NxPhysicsSDK;
struct NxClothDesc;
struct NxSceneWorld;

enum class NxTimeStepMethod
{
    Fixed,
    Variable,
};

enum NxSimulationStatus : uint32_t
{
    NX_RIGID_BODY_FINISHED = 1,
};

struct NxSceneDesc
{
    NxVec3 gravity;
    NxUserContactReport* userContactReport = nullptr;
    NxUserTriggerReport* userTriggerReport = nullptr;
    NxUserNotify* userNotify = nullptr;
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIter = 8;
    NxTimeStepMethod timeStepMethod = NxTimeStepMethod::Fixed;
    // The constraint solver's passes per step, the same every step.
    uint32_t solverIterations = 10;
};

// One simulated world. A step is simulate, then flushStream and fetchResults; the report
// objects are called inside fetchResults. Everything runs on the caller's thread, so the
// same calls give the same bits.
class NxScene
{
public:
    // Made and released by the SDK only.
    NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc);
    ~NxScene();

    void simulate(float elapsedTime);
    void flushStream() {}
    // Calls the report objects with what the last simulate found; true when results came.
    bool fetchResults(NxSimulationStatus status, bool block);
    // Drops what the collision caches hold for shapes that are no longer touching.
    void flushCaches();
    // Variable stepping makes one simulate advance exactly the time given; fixed stepping
    // cuts it into steps of maxTimestep, at most maxIter of them.
    void setTiming(float maxTimestep, uint32_t maxIter, NxTimeStepMethod method);

    void setGravity(const NxVec3& gravity);
    NxVec3 getGravity() const;

    // Groups 0..31; others are ignored (and read as colliding).
    void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide);
    bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const;
    // Actor groups 0..31: which contact events (NxContactPairFlag) a pair reports.
    void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags);
    uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const;

    // Null, with an error report, for an invalid description.
    NxActor* createActor(const NxActorDesc& desc);
    void releaseActor(NxActor& actor);
    uint32_t getNbActors() const;
    uint32_t getNbStaticShapes() const;
    // Null, with an error report, unless actor 0 is dynamic and both actors live here.
    NxJoint* createJoint(const NxPointJointDesc& desc);
    // A revolute, six-axis or distance joint; null, with an error report, for a description
    // the kit refuses.
    NxJoint* createJoint(const NxJointDesc& desc);
    void releaseJoint(NxJoint& joint);
    uint32_t getNbJoints() const;
    // Null, with an error report, for an invalid description. Cloths step with the scene.
    NxCloth* createCloth(const NxClothDesc& desc);
    void releaseCloth(NxCloth& cloth);
    uint32_t getNbCloths() const;
    // getNbCloths() of them; null without any.
    NxCloth** getCloths() const;

    // Null for an invalid description or when all 65536 indices are taken.
    NxMaterial* createMaterial(const NxMaterialDesc& desc);
    // Material 0 stays.
    void releaseMaterial(NxMaterial& material);
    // Null for an index no material holds.
    NxMaterial* getMaterialFromIndex(uint16_t index) const;
    uint32_t getNbMaterials() const;

    void setUserContactReport(NxUserContactReport* report) { m_ContactReport = report; }
    NxUserContactReport* getUserContactReport() const { return m_ContactReport; }
    void setUserTriggerReport(NxUserTriggerReport* report) { m_TriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const { return m_TriggerReport; }
    void setUserNotify(NxUserNotify* notify) { m_Notify = notify; }
    NxUserNotify* getUserNotify() const { return m_Notify; }

    NxPhysicsSDK& getPhysicsSDK() const { return *m_SDK; }

    // Queries. A ray or box looks at the shapes of the given kind whose group's bit is set in
    // `groups`; ray casts pass by shapes flagged NX_SF_DISABLE_RAYCASTING. They only read, so
    // threads may query while no thread changes the scene.
    // The nearest shape hit within maxDist; null, the hit untouched, without one.
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                 uint32_t groups = 0xFFFFFFFFu, float maxDist = kNxMaxF32,
                                 uint32_t hintFlags = kNxRaycastAllHints) const;
    // Every shape hit within maxDist, in the order the broad phase meets them (not by distance);
    // the number of hits reported.
    uint32_t raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                              uint32_t groups = 0xFFFFFFFFu, float maxDist = kNxMaxF32,
                              uint32_t hintFlags = kNxRaycastAllHints) const;
    // The shapes whose world bounds overlap the box, at most nbShapes of them written; the
    // number written.
    uint32_t overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, uint32_t nbShapes,
                               NxShape** shapes, uint32_t activeGroups = 0xFFFFFFFFu) const;

    // The broad phase's question: actors with collision on whose first shapes' groups collide.
    bool ShouldCollide(const NxActor& a, const NxActor& b) const;

private:
    friend class NxPhysicsSDK;
    friend class NxActor;
    friend class NxJoint;
    friend class NxController;
    friend class NxCloth;
    void StepCloths(float elapsed);
    void FindTouchingPairs();
    void ReportPairs();
    void ReportBrokenJoints();
    void ForgetActor(const NxActor& actor);
    void ForgetShape(const NxShape& shape);

    NxPhysicsSDK* m_SDK;
    NxSceneWorld* m_World;
    NxUserContactReport* m_ContactReport;
    NxUserTriggerReport* m_TriggerReport;
    NxUserNotify* m_Notify;
    float m_MaxTimestep;
    uint32_t m_MaxIter;
    NxTimeStepMethod m_TimeStepMethod;
    uint32_t m_GroupCollision[kNxCollisionGroupCount];
    uint32_t m_ActorGroupPairFlags[kNxCollisionGroupCount][kNxCollisionGroupCount];
    uint32_t m_NextActorSerial = 0;
    bool m_ResultsPending = false;
};
