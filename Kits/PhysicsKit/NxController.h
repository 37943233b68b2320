#pragma once

#include "Kits/PhysicsKit/NxMath.h"
#include "Kits/PhysicsKit/NxUserAllocator.h"

#include <cstdint>

class NxActor;
class NxController;
class NxScene;
class NxShape;

// A position in double precision, as controllers keep theirs.
struct NxExtendedVec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

enum NxControllerType : uint32_t
{
    NX_CONTROLLER_BOX = 0,
    NX_CONTROLLER_CAPSULE = 1,
};

enum NxHeightFieldAxis : uint32_t
{
    NX_X = 0,
    NX_Y = 1,
    NX_Z = 2,
};

// The flags a move answers.
enum NxControllerFlag : uint32_t
{
    NXCC_COLLISION_SIDES = 1,
    NXCC_COLLISION_UP = 2,
    NXCC_COLLISION_DOWN = 4,
};

enum NxControllerAction : uint32_t
{
    NX_ACTION_NONE = 0,
    NX_ACTION_PUSH = 1,
};

enum NxCCTInteractionFlag : uint32_t
{
    NXIF_INTERACTION_INCLUDE = 0,
    NXIF_INTERACTION_EXCLUDE = 1,
    NXIF_INTERACTION_USE_FILTER = 2,
};

enum NxCapsuleClimbingMode : uint32_t
{
    CLIMB_EASY = 0,
    CLIMB_CONSTRAINED = 1,
};

// One shape a move touched.
struct NxControllerShapeHit
{
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal;
    uint32_t id = 0;
    NxVec3 dir;
    float length = 0.0f;
};

struct NxControllersHit
{
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

// Called during a move, on the moving thread, once for each shape the move touched.
class NxUserControllerHitReport
{
public:
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;

protected:
    virtual ~NxUserControllerHitReport() = default;
};

// A capsule standing along y: height is the distance between its two sphere centres.
struct NxCapsuleControllerDesc
{
    NxControllerType getType() const { return NX_CONTROLLER_CAPSULE; }
    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    // The cosine of the steepest walkable slope.
    float slopeLimit = 0.707f;
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    NxUserControllerHitReport* callback = nullptr;
    NxCCTInteractionFlag interactionFlag = NXIF_INTERACTION_INCLUDE;
    void* userData = nullptr;
    float radius = 0.0f;
    float height = 0.0f;
    NxCapsuleClimbingMode climbingMode = CLIMB_EASY;

    // Sizes above 0, slope limit, step offset and skin width not negative, all finite.
    bool isValid() const;
};

// A capsule moved by explicit displacements: each move sweeps it through the scene, sliding
// along what it touches, climbing steps up to the step offset and standing only on slopes no
// steeper than the limit. Its kinematic actor lets bodies and queries meet it.
class NxController
{
public:
    NxController() = default;

    // The groups' bits say which shape groups stop it; a displacement shorter than minDist does
    // nothing. Sharpness and the groups mask are accepted for the interface's sake.
    void move(const NxVec3& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags,
              float sharpness = 1.0f, const void* groupsMask = nullptr);
    bool setPosition(const NxExtendedVec3& position);
    const NxExtendedVec3& getPosition() const { return m_Position; }
    const NxExtendedVec3& getFilteredPosition() const { return m_Position; }
    // Nothing is cached between moves: every sweep sees the scene as it is.
    void reportSceneChanged() {}
    NxActor* getActor() const { return m_Actor; }
    void setCollision(bool enabled);
    bool setRadius(float radius);
    bool setHeight(float height);
    float getRadius() const { return m_Desc.radius; }
    float getHeight() const { return m_Desc.height; }
    float getSlopeLimit() const { return m_Desc.slopeLimit; }
    float getStepOffset() const { return m_Desc.stepOffset; }
    void* getUserData() const { return m_Desc.userData; }
    // The convex sweeps the moves made so far.
    uint64_t getSweepCount() const { return m_SweepCount; }

private:
    friend class NxControllerManager;
    struct SweepHit;
    bool Sweep(const NxVec3& from, const NxVec3& direction, float length, uint32_t groups, SweepHit& hit);
    // Moves along the displacement, sliding when asked, along surfaces steeper than the slope
    // limit only sideways; true when something was touched, with the hit of the upward-most
    // normal met.
    bool MoveAlong(NxVec3 displacement, uint32_t groups, bool slide, SweepHit& touched);
    // One try of a move: up by the rise and the step, sideways, down by the fall and the step.
    // `landedSteep` tells whether it came down on a surface too steep to stand on.
    uint32_t MoveOnce(const NxVec3& disp, uint32_t groups, float stepOffset, bool& landedSteep);
    // Whether the face under the touch is flat enough to stand on: the surface just beside the
    // touch towards the capsule's axis, so that an edge counts as the face it bounds.
    bool StandsOn(const SweepHit& hit) const;
    bool Walkable(const NxVec3& normal) const;
    void Report(const SweepHit& hit, const NxVec3& direction, float length);
    void PlaceActor();

    NxScene* m_Scene = nullptr;
    NxActor* m_Actor = nullptr;
    NxCapsuleControllerDesc m_Desc;
    NxExtendedVec3 m_Position;
    uint64_t m_SweepCount = 0;
    // The shapes touched by the current move, each reported once.
    NxShape* m_Touched[16] = {};
    uint32_t m_TouchedCount = 0;
};

// Owns controllers: each is made in a scene with a kinematic capsule actor of its own.
class NxControllerManager
{
public:
    explicit NxControllerManager(NxUserAllocator* allocator) : m_Allocator(allocator) {}
    ~NxControllerManager();

    // Null for an invalid description.
    NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc);
    void releaseController(NxController& controller);
    uint32_t getNbControllers() const { return m_Count; }
    void purgeControllers();

private:
    friend void NxReleaseControllerManager(NxControllerManager* manager);
    NxUserAllocator* m_Allocator;
    NxController** m_Controllers = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
};

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
void NxReleaseControllerManager(NxControllerManager* manager);
