#pragma once

#include "Runtime/Foundation/Math/Vector2.h"

#include <cstdint>
#include <vector>

// The one door to Box2D 2.4.1: every call the 2D module makes into the library goes through
// these functions, so no other file of the engine includes its headers. The library's types
// are only named here, never looked into.

class b2Body;
class b2Fixture;
class b2World;

enum class Body2DType : int32_t
{
    Static = 0,
    Kinematic = 1,
    Dynamic = 2,
};

// What a new body starts with; the engine object it belongs to rides in the library's integer
// user-data record.
struct Body2DDefinition
{
    Body2DType type = Body2DType::Static;
    Vector2f position;
    float angle = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool allowSleep = true;
    bool awake = true;
    bool bullet = false;
    void* userData = nullptr;
};

struct Body2DPose
{
    Vector2f position;
    float angle = 0.0f;
};

// The solver tunables as the settings last handed them over. Box2D 2.4.1 reads two of them at
// run time (the velocity threshold, as every fixture's restitution threshold, and the polygon
// skin radius, as the radius of polygon and chain shapes); the others are fixed when the library
// is built and are only kept here so that the applied values can be read back.
struct SolverTunables2D
{
    float polygonRadius = 0.01f;
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 100.0f * 100.0f;
    float maxRotation = 360.0f * 0.017453292f;
    float maxRotationSquared = (360.0f * 0.017453292f) * (360.0f * 0.017453292f);
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f;
};

// The values Debian's build of the library has compiled in, for the README and the tests.
SolverTunables2D GetBuiltInSolverTunables2D();
const SolverTunables2D& GetAppliedSolverTunables2D();
// Stores the tunables and pushes the two the library reads at run time into every fixture and
// shape of the world (null: only stored).
void ApplySolverTunables2D(b2World* world, const SolverTunables2D& tunables);

b2World* CreateWorld2D(const Vector2f& gravity);
// Deletes the world with every body, fixture and joint in it.
void DestroyWorld2D(b2World* world);
void SetWorldGravity2D(b2World& world, const Vector2f& gravity);
Vector2f GetWorldGravity2D(const b2World& world);
void StepWorld2D(b2World& world, float timeStep, int32_t velocityIterations, int32_t positionIterations);
int32_t GetBodyCount2D(const b2World& world);
// Wakes every dynamic body whose gravity scale is not 0.
void WakeBodiesAffectedByGravity2D(b2World& world);

b2Body* CreateBody2D(b2World& world, const Body2DDefinition& definition);
void DestroyBody2D(b2World& world, b2Body* body);
void* GetBodyUserData2D(const b2Body& body);

Body2DType GetBodyType2D(const b2Body& body);
// Changing the type or the fixed rotation makes the library recompute the body's mass from the
// fixtures' densities; the owner applies its own mass rule again right after.
void SetBodyType2D(b2Body& body, Body2DType type);
void SetBodyFixedRotation2D(b2Body& body, bool fixed);
void SetBodyBullet2D(b2Body& body, bool bullet);
void SetBodySleepingAllowed2D(b2Body& body, bool allowed);
void SetBodyAwake2D(b2Body& body, bool awake);
bool IsBodyAwake2D(const b2Body& body);
bool IsBodyEnabled2D(const b2Body& body);
void SetBodyGravityScale2D(b2Body& body, float scale);
void SetBodyLinearDamping2D(b2Body& body, float damping);
void SetBodyAngularDamping2D(b2Body& body, float damping);
float GetBodyAngularDamping2D(const b2Body& body);

Body2DPose GetBodyPose2D(const b2Body& body);
void SetBodyPose2D(b2Body& body, const Vector2f& position, float angle);
Vector2f GetBodyLinearVelocity2D(const b2Body& body);
void SetBodyLinearVelocity2D(b2Body& body, const Vector2f& velocity);
// Radians per second.
float GetBodyAngularVelocity2D(const b2Body& body);
void SetBodyAngularVelocity2D(b2Body& body, float velocity);
void ApplyForceToCenter2D(b2Body& body, const Vector2f& force, bool wake);

float GetBodyMass2D(const b2Body& body);
// Rotational inertia about the centre of mass.
float GetBodyInertiaAboutCenter2D(const b2Body& body);
Vector2f GetBodyLocalCenter2D(const b2Body& body);

// Replaces the library's density mass by the rigid body's: static and kinematic bodies get no
// mass; otherwise the fixtures that are not sensors give the centre and the shape of the inertia
// and `mass` the total. Called after every fixture, type or fixed-rotation change.
void ApplyBodyMassRule2D(b2Body& body, float mass);

// A box fixture of density 1 (the density every collider gives its fixtures), with the polygon
// skin radius and velocity threshold last applied.
b2Fixture* CreateBoxFixture2D(b2Body& body, const Vector2f& halfExtents, const Vector2f& center, bool sensor,
                              void* userData);
b2Fixture* CreateCircleFixture2D(b2Body& body, float radius, const Vector2f& center, bool sensor, void* userData);
void DestroyFixture2D(b2Body& body, b2Fixture* fixture);
int32_t GetFixtureCount2D(const b2Body& body);
float GetFixtureRestitutionThreshold2D(const b2Fixture& fixture);
float GetFixtureShapeRadius2D(const b2Fixture& fixture);

// One shape of a collider, already in body space. Polygons hold 3 to 8 vertices that pass
// IsValidPolygonShape; a circle keeps its centre in vertices[0]; an edge is the two-sided
// segment vertices[0] to vertices[1].
enum class Shape2DKind : int32_t
{
    Polygon = 0,
    Circle = 1,
    Edge = 2,
};

struct Shape2D
{
    static constexpr int32_t kMaxVertices = 8;
    Shape2DKind kind = Shape2DKind::Polygon;
    int32_t vertexCount = 0;
    Vector2f vertices[kMaxVertices];
    float radius = 0.0f;
};

// What a collider gives each of its fixtures besides the shape. Density is always 1: the rigid
// body's mass rule only needs the shapes' proportions.
struct Fixture2DDefinition
{
    float friction = 0.2f;
    float restitution = 0.0f;
    bool sensor = false;
    void* userData = nullptr;
};

// Polygon shapes get the polygon skin radius last applied; edges too, as the library gives them.
b2Fixture* CreateShapeFixture2D(b2Body& body, const Shape2D& shape, const Fixture2DDefinition& definition);
void* GetFixtureUserData2D(const b2Fixture& fixture);
b2Body* GetFixtureBody2D(b2Fixture& fixture);
bool IsFixtureSensor2D(const b2Fixture& fixture);
float GetFixtureFriction2D(const b2Fixture& fixture);
float GetFixtureRestitution2D(const b2Fixture& fixture);
// The fixture's shape in body space; an edge or circle as Shape2D says.
Shape2D GetFixtureShape2D(const b2Fixture& fixture);
// Whether the world point lies inside the fixture's shape at its body's pose (never for edges).
bool FixtureTestPoint2D(const b2Fixture& fixture, const Vector2f& point);
// Makes the contact filter look at the fixture's pairs again.
void RefilterFixture2D(b2Fixture& fixture);
// The body's fixtures, newest first as the library keeps them.
void GetBodyFixtures2D(b2Body& body, std::vector<b2Fixture*>& fixtures);

// The world's ray cast from start to end: `report` sees every fixture the segment crosses with
// the entry point, the surface normal there and the fraction along the segment, and answers as
// the library's callback does (-1 skip, 0 stop, a fraction to clip, 1 go on).
using RayCastReport2D = float (*)(void* user, b2Fixture& fixture, const Vector2f& point, const Vector2f& normal,
                                  float fraction);
void RayCastWorld2D(const b2World& world, const Vector2f& start, const Vector2f& end, RayCastReport2D report,
                    void* user);
// Every fixture whose broad-phase box overlaps the box from min to max; `report` answers false to
// stop.
using QueryReport2D = bool (*)(void* user, b2Fixture& fixture);
void QueryWorldBox2D(const b2World& world, const Vector2f& min, const Vector2f& max, QueryReport2D report, void* user);

// --- Contacts ---------------------------------------------------------------------------------

// The world manifold of a touching fixture pair: the normal points from fixture A to fixture B.
struct ContactManifold2D
{
    int32_t pointCount = 0;
    Vector2f normal;
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
};

// What the engine answers and hears about fixture pairs. The library asks and tells during the
// world's step (and when fixtures or bodies of touching pairs are destroyed).
class ContactEvents2D
{
public:
    virtual ~ContactEvents2D() = default;
    virtual bool ShouldCollide(b2Fixture& fixtureA, b2Fixture& fixtureB) = 0;
    virtual void BeginContact(b2Fixture& fixtureA, b2Fixture& fixtureB) = 0;
    virtual void EndContact(b2Fixture& fixtureA, b2Fixture& fixtureB) = 0;
    // Touching solid pairs, before the solver; the manifold is in world space.
    virtual void PreSolve(b2Fixture& fixtureA, b2Fixture& fixtureB, const ContactManifold2D& manifold) = 0;
};

// Hands the world's filter and listener calls to `events` (null: none). Pairs in which a
// kinematic body meets a static or kinematic one, with a sensor among them, never reach the
// library's own pairing; the adapter finds those itself after every step and reports them the
// same way.
void SetWorldContactEvents2D(b2World& world, ContactEvents2D* events);
// The velocity of the body's material at the world point.
Vector2f GetBodyPointVelocity2D(const b2Body& body, const Vector2f& point);

// --- Joints -----------------------------------------------------------------------------------

class b2Joint;

enum class Joint2DKind : int32_t
{
    Distance = 0,
    Revolute = 1,
    Prismatic = 2,
    Wheel = 3,
};

// One joint as the engine's joint classes describe it, in the engine's terms: a distance joint
// with `maxDistanceOnly` is a rope (anything up to `length`), with a frequency a spring (0: a
// rigid rod). Angles are radians.
struct Joint2DDefinition
{
    Joint2DKind kind = Joint2DKind::Distance;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    void* userData = nullptr;
    bool collideConnected = false;
    Vector2f localAnchorA;
    Vector2f localAnchorB;
    // Distance and wheel.
    float length = 1.0f;
    bool maxDistanceOnly = false;
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
    // Revolute and prismatic.
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lower = 0.0f;
    float upper = 0.0f;
    // Prismatic and wheel.
    Vector2f localAxisA = Vector2f(1.0f, 0.0f);
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    float maxMotorForce = 0.0f;
};

// What a made joint holds, read back from the library.
struct Joint2DState
{
    Joint2DKind kind = Joint2DKind::Distance;
    Vector2f localAnchorA;
    Vector2f localAnchorB;
    float length = 0.0f;
    float minLength = 0.0f;
    float maxLength = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lower = 0.0f;
    float upper = 0.0f;
    Vector2f localAxisA;
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    float maxMotorForce = 0.0f;
    bool collideConnected = false;
};

b2Joint* CreateJoint2D(b2World& world, const Joint2DDefinition& definition);
void DestroyJoint2D(b2World& world, b2Joint* joint);
Joint2DState GetJoint2DState(const b2Joint& joint);
// Radians; 0 for joints without one.
float GetJointReferenceAngle2D(const b2Joint& joint);
// The user data of every joint on the body.
void GetBodyJointUserData2D(b2Body& body, std::vector<void*>& owners);
int32_t GetJointCount2D(const b2World& world);
