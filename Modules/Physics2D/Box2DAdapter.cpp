#include "Modules/Physics2D/Box2DAdapter.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace
{
SolverTunables2D g_AppliedTunables;

b2Vec2 ToBox2D(const Vector2f& v)
{
    return b2Vec2(v.x, v.y);
}

Vector2f FromBox2D(const b2Vec2& v)
{
    return Vector2f(v.x, v.y);
}

b2BodyType ToBox2D(Body2DType type)
{
    switch (type)
    {
    case Body2DType::Kinematic:
        return b2_kinematicBody;
    case Body2DType::Dynamic:
        return b2_dynamicBody;
    case Body2DType::Static:
        break;
    }
    return b2_staticBody;
}

// The skin radius reaches only shapes whose radius is a skin: polygons and chains.
void ApplyToFixture(b2Fixture& fixture, const SolverTunables2D& tunables)
{
    fixture.SetRestitutionThreshold(tunables.velocityThreshold);
    b2Shape* shape = fixture.GetShape();
    if (shape->GetType() == b2Shape::e_polygon || shape->GetType() == b2Shape::e_chain ||
        shape->GetType() == b2Shape::e_edge)
        shape->m_radius = tunables.polygonRadius;
}

// The library's callbacks, forwarding to the engine's plain functions.
class RayCastForwarder final : public b2RayCastCallback
{
public:
    RayCastForwarder(RayCastReport2D report, void* user) : m_Report(report), m_User(user) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        return m_Report(m_User, *fixture, FromBox2D(point), FromBox2D(normal), fraction);
    }

private:
    RayCastReport2D m_Report;
    void* m_User;
};

class QueryForwarder final : public b2QueryCallback
{
public:
    QueryForwarder(QueryReport2D report, void* user) : m_Report(report), m_User(user) {}
    bool ReportFixture(b2Fixture* fixture) override { return m_Report(m_User, *fixture); }

private:
    QueryReport2D m_Report;
    void* m_User;
};

// A pair of fixtures the adapter itself found touching (a kinematic body with a sensor against
// a static or kinematic one), in the order it reports them.
struct SensorPair2D
{
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    bool operator==(const SensorPair2D& other) const
    {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }
};

// The world's filter and listener, handing every call on to the engine.
class ContactForwarder final : public b2ContactFilter, public b2ContactListener
{
public:
    ContactEvents2D* events = nullptr;
    b2World* world = nullptr;
    std::vector<SensorPair2D> sensorPairs;
    std::vector<SensorPair2D> foundPairs;

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override
    {
        return events != nullptr && events->ShouldCollide(*fixtureA, *fixtureB);
    }
    void BeginContact(b2Contact* contact) override
    {
        if (events != nullptr)
            events->BeginContact(*contact->GetFixtureA(), *contact->GetFixtureB());
    }
    void EndContact(b2Contact* contact) override
    {
        if (events != nullptr)
            events->EndContact(*contact->GetFixtureA(), *contact->GetFixtureB());
    }
    void PreSolve(b2Contact* contact, const b2Manifold*) override
    {
        if (events == nullptr)
            return;
        b2WorldManifold worldManifold;
        contact->GetWorldManifold(&worldManifold);
        ContactManifold2D manifold;
        manifold.pointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
        manifold.normal = FromBox2D(worldManifold.normal);
        for (int32_t i = 0; i < 2; ++i)
        {
            manifold.points[i] = FromBox2D(worldManifold.points[i]);
            manifold.separations[i] = worldManifold.separations[i];
        }
        events->PreSolve(*contact->GetFixtureA(), *contact->GetFixtureB(), manifold);
    }
};

ContactForwarder g_Contacts;

// The joints' collide-connected rule, as the library applies it to its own pairs.
bool JointsAllowContact(b2Body& body, const b2Body& other)
{
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (edge->other == &other && !edge->joint->GetCollideConnected())
            return false;
    }
    return true;
}

bool ShapesOverlap(b2Fixture& a, b2Fixture& b)
{
    const b2Transform& transformA = a.GetBody()->GetTransform();
    const b2Transform& transformB = b.GetBody()->GetTransform();
    for (int32_t childA = 0; childA < a.GetShape()->GetChildCount(); ++childA)
    {
        for (int32_t childB = 0; childB < b.GetShape()->GetChildCount(); ++childB)
        {
            if (b2TestOverlap(a.GetShape(), childA, b.GetShape(), childB, transformA, transformB))
                return true;
        }
    }
    return false;
}

// Collects the sensor pairs of one kinematic fixture: the library pairs everything that has a
// dynamic body, so only static and kinematic partners are looked at here.
class SensorPairQuery final : public b2QueryCallback
{
public:
    SensorPairQuery(b2Fixture& fixture, std::vector<SensorPair2D>& found) : m_Fixture(fixture), m_Found(found) {}
    bool ReportFixture(b2Fixture* other) override
    {
        b2Body* body = m_Fixture.GetBody();
        b2Body* otherBody = other->GetBody();
        if (otherBody == body || otherBody->GetType() == b2_dynamicBody || !otherBody->IsEnabled())
            return true;
        if (!m_Fixture.IsSensor() && !other->IsSensor())
            return true;
        // Two kinematic bodies find each other twice; the pair is kept once, the lower body first.
        if (otherBody->GetType() == b2_kinematicBody && otherBody < body)
            return true;
        const SensorPair2D pair{&m_Fixture, other};
        if (std::find(m_Found.begin(), m_Found.end(), pair) != m_Found.end())
            return true;
        if (!JointsAllowContact(*body, *otherBody) || !ShapesOverlap(m_Fixture, *other))
            return true;
        if (g_Contacts.events == nullptr || !g_Contacts.events->ShouldCollide(m_Fixture, *other))
            return true;
        m_Found.push_back(pair);
        return true;
    }

private:
    b2Fixture& m_Fixture;
    std::vector<SensorPair2D>& m_Found;
};

void UpdateSensorPairs(b2World& world)
{
    std::vector<SensorPair2D>& found = g_Contacts.foundPairs;
    found.clear();
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() != b2_kinematicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            SensorPairQuery query(*fixture, found);
            for (int32_t child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
            {
                b2AABB box;
                fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
                world.QueryAABB(&query, box);
            }
        }
    }
    // Ends first, then begins, as the library reports a step's changes.
    std::vector<SensorPair2D>& known = g_Contacts.sensorPairs;
    for (size_t i = 0; i < known.size();)
    {
        if (std::find(found.begin(), found.end(), known[i]) != found.end())
        {
            ++i;
            continue;
        }
        const SensorPair2D ended = known[i];
        known.erase(known.begin() + static_cast<std::ptrdiff_t>(i));
        if (g_Contacts.events != nullptr)
            g_Contacts.events->EndContact(*ended.fixtureA, *ended.fixtureB);
    }
    for (const SensorPair2D& pair : found)
    {
        if (std::find(known.begin(), known.end(), pair) != known.end())
            continue;
        known.push_back(pair);
        if (g_Contacts.events != nullptr)
            g_Contacts.events->BeginContact(*pair.fixtureA, *pair.fixtureB);
    }
}

// A fixture going away ends its sensor pairs, as the library ends its own touching contacts.
void EndSensorPairsOf(const b2Fixture* fixture)
{
    std::vector<SensorPair2D>& known = g_Contacts.sensorPairs;
    for (size_t i = 0; i < known.size();)
    {
        if (known[i].fixtureA != fixture && known[i].fixtureB != fixture)
        {
            ++i;
            continue;
        }
        const SensorPair2D ended = known[i];
        known.erase(known.begin() + static_cast<std::ptrdiff_t>(i));
        if (g_Contacts.events != nullptr)
            g_Contacts.events->EndContact(*ended.fixtureA, *ended.fixtureB);
    }
}

b2Fixture* CreateFixture(b2Body& body, const b2Shape& shape, bool sensor, void* userData)
{
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.density = 1.0f;
    definition.isSensor = sensor;
    definition.restitutionThreshold = g_AppliedTunables.velocityThreshold;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(userData);
    return body.CreateFixture(&definition);
}
} // namespace

SolverTunables2D GetBuiltInSolverTunables2D()
{
    SolverTunables2D builtIn;
    builtIn.polygonRadius = b2_polygonRadius;
    builtIn.velocityThreshold = 1.0f * b2_lengthUnitsPerMeter;
    builtIn.maxLinearCorrection = b2_maxLinearCorrection;
    builtIn.maxAngularCorrection = b2_maxAngularCorrection;
    builtIn.maxTranslation = b2_maxTranslation;
    builtIn.maxTranslationSquared = b2_maxTranslationSquared;
    builtIn.maxRotation = b2_maxRotation;
    builtIn.maxRotationSquared = b2_maxRotationSquared;
    builtIn.baumgarte = b2_baumgarte;
    builtIn.toiBaumgarte = b2_toiBaumgarte;
    builtIn.timeToSleep = b2_timeToSleep;
    builtIn.linearSleepTolerance = b2_linearSleepTolerance;
    builtIn.angularSleepTolerance = b2_angularSleepTolerance;
    return builtIn;
}

const SolverTunables2D& GetAppliedSolverTunables2D()
{
    return g_AppliedTunables;
}

void ApplySolverTunables2D(b2World* world, const SolverTunables2D& tunables)
{
    g_AppliedTunables = tunables;
    if (world == nullptr)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            ApplyToFixture(*fixture, tunables);
    }
}

b2World* CreateWorld2D(const Vector2f& gravity)
{
    return new b2World(ToBox2D(gravity));
}

void DestroyWorld2D(b2World* world)
{
    if (world != nullptr && world == g_Contacts.world)
    {
        g_Contacts = ContactForwarder();
    }
    delete world;
}

void SetWorldGravity2D(b2World& world, const Vector2f& gravity)
{
    world.SetGravity(ToBox2D(gravity));
}

Vector2f GetWorldGravity2D(const b2World& world)
{
    return FromBox2D(world.GetGravity());
}

void StepWorld2D(b2World& world, float timeStep, int32_t velocityIterations, int32_t positionIterations)
{
    world.Step(timeStep, velocityIterations, positionIterations);
    if (&world == g_Contacts.world && g_Contacts.events != nullptr)
        UpdateSensorPairs(world);
}

int32_t GetBodyCount2D(const b2World& world)
{
    return world.GetBodyCount();
}

void WakeBodiesAffectedByGravity2D(b2World& world)
{
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

b2Body* CreateBody2D(b2World& world, const Body2DDefinition& definition)
{
    b2BodyDef def;
    def.type = ToBox2D(definition.type);
    def.position = ToBox2D(definition.position);
    def.angle = definition.angle;
    def.linearDamping = definition.linearDamping;
    def.angularDamping = definition.angularDamping;
    def.gravityScale = definition.gravityScale;
    def.fixedRotation = definition.fixedRotation;
    def.allowSleep = definition.allowSleep;
    def.awake = definition.awake;
    def.bullet = definition.bullet;
    def.enabled = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(definition.userData);
    return world.CreateBody(&def);
}

void DestroyBody2D(b2World& world, b2Body* body)
{
    if (body == nullptr)
        return;
    if (&world == g_Contacts.world)
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            EndSensorPairsOf(fixture);
    }
    world.DestroyBody(body);
}

void* GetBodyUserData2D(const b2Body& body)
{
    return reinterpret_cast<void*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

Body2DType GetBodyType2D(const b2Body& body)
{
    switch (body.GetType())
    {
    case b2_kinematicBody:
        return Body2DType::Kinematic;
    case b2_dynamicBody:
        return Body2DType::Dynamic;
    case b2_staticBody:
        break;
    }
    return Body2DType::Static;
}

void SetBodyType2D(b2Body& body, Body2DType type)
{
    body.SetType(ToBox2D(type));
}

void SetBodyFixedRotation2D(b2Body& body, bool fixed)
{
    body.SetFixedRotation(fixed);
}

void SetBodyBullet2D(b2Body& body, bool bullet)
{
    body.SetBullet(bullet);
}

void SetBodySleepingAllowed2D(b2Body& body, bool allowed)
{
    body.SetSleepingAllowed(allowed);
}

void SetBodyAwake2D(b2Body& body, bool awake)
{
    body.SetAwake(awake);
}

bool IsBodyAwake2D(const b2Body& body)
{
    return body.IsAwake();
}

bool IsBodyEnabled2D(const b2Body& body)
{
    return body.IsEnabled();
}

void SetBodyGravityScale2D(b2Body& body, float scale)
{
    body.SetGravityScale(scale);
}

void SetBodyLinearDamping2D(b2Body& body, float damping)
{
    body.SetLinearDamping(damping);
}

void SetBodyAngularDamping2D(b2Body& body, float damping)
{
    body.SetAngularDamping(damping);
}

float GetBodyAngularDamping2D(const b2Body& body)
{
    return body.GetAngularDamping();
}

Body2DPose GetBodyPose2D(const b2Body& body)
{
    return Body2DPose{FromBox2D(body.GetPosition()), body.GetAngle()};
}

void SetBodyPose2D(b2Body& body, const Vector2f& position, float angle)
{
    body.SetTransform(ToBox2D(position), angle);
}

Vector2f GetBodyLinearVelocity2D(const b2Body& body)
{
    return FromBox2D(body.GetLinearVelocity());
}

void SetBodyLinearVelocity2D(b2Body& body, const Vector2f& velocity)
{
    body.SetLinearVelocity(ToBox2D(velocity));
}

float GetBodyAngularVelocity2D(const b2Body& body)
{
    return body.GetAngularVelocity();
}

void SetBodyAngularVelocity2D(b2Body& body, float velocity)
{
    body.SetAngularVelocity(velocity);
}

void ApplyForceToCenter2D(b2Body& body, const Vector2f& force, bool wake)
{
    body.ApplyForceToCenter(ToBox2D(force), wake);
}

float GetBodyMass2D(const b2Body& body)
{
    return body.GetMass();
}

float GetBodyInertiaAboutCenter2D(const b2Body& body)
{
    const b2Vec2 center = body.GetLocalCenter();
    return body.GetInertia() - body.GetMass() * b2Dot(center, center);
}

Vector2f GetBodyLocalCenter2D(const b2Body& body)
{
    return FromBox2D(body.GetLocalCenter());
}

void ApplyBodyMassRule2D(b2Body& body, float mass)
{
    if (body.GetType() != b2_dynamicBody)
    {
        // The library keeps static and kinematic bodies massless at their origin by itself.
        body.ResetMassData();
        return;
    }
    float shapeMass = 0.0f;
    float shapeInertia = 0.0f;
    b2Vec2 weightedCenter(0.0f, 0.0f);
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData shapeData;
        fixture->GetMassData(&shapeData);
        shapeMass += shapeData.mass;
        shapeInertia += shapeData.I;
        weightedCenter += shapeData.mass * shapeData.center;
    }
    b2Vec2 center(0.0f, 0.0f);
    if (shapeMass > 0.0f)
        center = (1.0f / shapeMass) * weightedCenter;
    else
        shapeMass = 1.0f;

    // The library takes the inertia about the body origin and moves it to the centre itself.
    float inertiaAboutCenter = 1.0f;
    if (!body.IsFixedRotation() && shapeInertia > 0.0f)
    {
        const float moved = shapeInertia - shapeMass * b2Dot(center, center);
        // Rounding can leave a point-like shape with no inertia about its own centre.
        if (moved > 0.0f)
            inertiaAboutCenter = mass / shapeMass * moved;
    }
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = body.IsFixedRotation() ? 0.0f : inertiaAboutCenter + mass * b2Dot(center, center);
    body.SetMassData(&data);
}

b2Fixture* CreateBoxFixture2D(b2Body& body, const Vector2f& halfExtents, const Vector2f& center, bool sensor,
                              void* userData)
{
    b2PolygonShape box;
    box.SetAsBox(halfExtents.x, halfExtents.y, ToBox2D(center), 0.0f);
    box.m_radius = g_AppliedTunables.polygonRadius;
    return CreateFixture(body, box, sensor, userData);
}

b2Fixture* CreateCircleFixture2D(b2Body& body, float radius, const Vector2f& center, bool sensor, void* userData)
{
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = ToBox2D(center);
    return CreateFixture(body, circle, sensor, userData);
}

void DestroyFixture2D(b2Body& body, b2Fixture* fixture)
{
    if (fixture == nullptr)
        return;
    if (body.GetWorld() == g_Contacts.world)
        EndSensorPairsOf(fixture);
    body.DestroyFixture(fixture);
}

int32_t GetFixtureCount2D(const b2Body& body)
{
    int32_t count = 0;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        ++count;
    return count;
}

float GetFixtureRestitutionThreshold2D(const b2Fixture& fixture)
{
    return fixture.GetRestitutionThreshold();
}

float GetFixtureShapeRadius2D(const b2Fixture& fixture)
{
    return fixture.GetShape()->m_radius;
}

b2Fixture* CreateShapeFixture2D(b2Body& body, const Shape2D& shape, const Fixture2DDefinition& definition)
{
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = definition.friction;
    def.restitution = definition.restitution;
    def.isSensor = definition.sensor;
    def.restitutionThreshold = g_AppliedTunables.velocityThreshold;
    def.userData.pointer = reinterpret_cast<uintptr_t>(definition.userData);
    switch (shape.kind)
    {
    case Shape2DKind::Circle:
    {
        b2CircleShape circle;
        circle.m_p = ToBox2D(shape.vertices[0]);
        circle.m_radius = shape.radius;
        def.shape = &circle;
        return body.CreateFixture(&def);
    }
    case Shape2DKind::Edge:
    {
        b2EdgeShape edge;
        edge.SetTwoSided(ToBox2D(shape.vertices[0]), ToBox2D(shape.vertices[1]));
        edge.m_radius = g_AppliedTunables.polygonRadius;
        def.shape = &edge;
        return body.CreateFixture(&def);
    }
    case Shape2DKind::Polygon:
        break;
    }
    if (shape.vertexCount < 3 || shape.vertexCount > Shape2D::kMaxVertices)
        return nullptr;
    b2Vec2 points[Shape2D::kMaxVertices];
    for (int32_t i = 0; i < shape.vertexCount; ++i)
        points[i] = ToBox2D(shape.vertices[i]);
    b2PolygonShape polygon;
    polygon.Set(points, shape.vertexCount);
    polygon.m_radius = g_AppliedTunables.polygonRadius;
    def.shape = &polygon;
    return body.CreateFixture(&def);
}

void* GetFixtureUserData2D(const b2Fixture& fixture)
{
    return reinterpret_cast<void*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

b2Body* GetFixtureBody2D(b2Fixture& fixture)
{
    return fixture.GetBody();
}

bool IsFixtureSensor2D(const b2Fixture& fixture)
{
    return fixture.IsSensor();
}

float GetFixtureFriction2D(const b2Fixture& fixture)
{
    return fixture.GetFriction();
}

float GetFixtureRestitution2D(const b2Fixture& fixture)
{
    return fixture.GetRestitution();
}

Shape2D GetFixtureShape2D(const b2Fixture& fixture)
{
    Shape2D result;
    const b2Shape* shape = fixture.GetShape();
    result.radius = shape->m_radius;
    switch (shape->GetType())
    {
    case b2Shape::e_circle:
        result.kind = Shape2DKind::Circle;
        result.vertexCount = 1;
        result.vertices[0] = FromBox2D(static_cast<const b2CircleShape*>(shape)->m_p);
        break;
    case b2Shape::e_edge:
    {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        result.kind = Shape2DKind::Edge;
        result.vertexCount = 2;
        result.vertices[0] = FromBox2D(edge->m_vertex1);
        result.vertices[1] = FromBox2D(edge->m_vertex2);
        break;
    }
    case b2Shape::e_polygon:
    {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        result.kind = Shape2DKind::Polygon;
        result.vertexCount = polygon->m_count;
        for (int32_t i = 0; i < polygon->m_count && i < Shape2D::kMaxVertices; ++i)
            result.vertices[i] = FromBox2D(polygon->m_vertices[i]);
        break;
    }
    default:
        break;
    }
    return result;
}

bool FixtureTestPoint2D(const b2Fixture& fixture, const Vector2f& point)
{
    return fixture.TestPoint(ToBox2D(point));
}

void RefilterFixture2D(b2Fixture& fixture)
{
    fixture.Refilter();
}

void GetBodyFixtures2D(b2Body& body, std::vector<b2Fixture*>& fixtures)
{
    fixtures.clear();
    for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        fixtures.push_back(fixture);
}

void RayCastWorld2D(const b2World& world, const Vector2f& start, const Vector2f& end, RayCastReport2D report,
                    void* user)
{
    RayCastForwarder forwarder(report, user);
    world.RayCast(&forwarder, ToBox2D(start), ToBox2D(end));
}

void QueryWorldBox2D(const b2World& world, const Vector2f& min, const Vector2f& max, QueryReport2D report, void* user)
{
    QueryForwarder forwarder(report, user);
    b2AABB box;
    box.lowerBound = ToBox2D(min);
    box.upperBound = ToBox2D(max);
    world.QueryAABB(&forwarder, box);
}

void SetWorldContactEvents2D(b2World& world, ContactEvents2D* events)
{
    g_Contacts.world = &world;
    g_Contacts.events = events;
    g_Contacts.sensorPairs.clear();
    world.SetContactFilter(events != nullptr ? &g_Contacts : nullptr);
    world.SetContactListener(events != nullptr ? &g_Contacts : nullptr);
}

Vector2f GetBodyPointVelocity2D(const b2Body& body, const Vector2f& point)
{
    return FromBox2D(body.GetLinearVelocityFromWorldPoint(ToBox2D(point)));
}

namespace
{
// The library's joint kinds name what they share alike, so one routine fills or reads it for all.
template <class JointDef>
void SetBox2DAxis(JointDef& def, const Joint2DDefinition& definition)
{
    def.localAxisA = ToBox2D(definition.localAxisA);
    def.localAxisA.Normalize();
}

// The library calls a turning joint's motor limit a torque and a sliding one's a force.
template <class JointDef>
void SetBox2DMotor(JointDef& def, const Joint2DDefinition& definition)
{
    def.enableMotor = definition.enableMotor;
    def.motorSpeed = definition.motorSpeed;
    if constexpr (requires { def.maxMotorTorque; })
        def.maxMotorTorque = definition.maxMotorForce;
    else
        def.maxMotorForce = definition.maxMotorForce;
}

// Revolute and prismatic joints hold a rest angle, limits (angles or translations) and a motor.
template <class JointDef>
void SetBox2DLimitedJoint(JointDef& def, const Joint2DDefinition& definition)
{
    def.referenceAngle = definition.referenceAngle;
    def.enableLimit = definition.enableLimit;
    if constexpr (requires { def.lowerAngle; })
    {
        def.lowerAngle = definition.lower;
        def.upperAngle = definition.upper;
    }
    else
    {
        def.lowerTranslation = definition.lower;
        def.upperTranslation = definition.upper;
    }
    SetBox2DMotor(def, definition);
}

template <class Joint>
void GetBox2DAnchors(const Joint& joint, Joint2DState& state)
{
    state.localAnchorA = FromBox2D(joint.GetLocalAnchorA());
    state.localAnchorB = FromBox2D(joint.GetLocalAnchorB());
}

template <class Joint>
void GetBox2DMotor(const Joint& joint, Joint2DState& state)
{
    state.enableMotor = joint.IsMotorEnabled();
    state.motorSpeed = joint.GetMotorSpeed();
    if constexpr (requires { joint.GetMaxMotorTorque(); })
        state.maxMotorForce = joint.GetMaxMotorTorque();
    else
        state.maxMotorForce = joint.GetMaxMotorForce();
}

template <class Joint>
void GetBox2DLimitedJoint(const Joint& joint, Joint2DState& state)
{
    GetBox2DAnchors(joint, state);
    state.referenceAngle = joint.GetReferenceAngle();
    state.enableLimit = joint.IsLimitEnabled();
    state.lower = joint.GetLowerLimit();
    state.upper = joint.GetUpperLimit();
    GetBox2DMotor(joint, state);
}
} // namespace

b2Joint* CreateJoint2D(b2World& world, const Joint2DDefinition& definition)
{
    if (definition.bodyA == nullptr || definition.bodyB == nullptr)
        return nullptr;
    const auto fillCommon = [&definition](auto& def) {
        def.bodyA = definition.bodyA;
        def.bodyB = definition.bodyB;
        def.collideConnected = definition.collideConnected;
        def.userData.pointer = reinterpret_cast<uintptr_t>(definition.userData);
        def.localAnchorA = ToBox2D(definition.localAnchorA);
        def.localAnchorB = ToBox2D(definition.localAnchorB);
    };
    switch (definition.kind)
    {
    case Joint2DKind::Distance:
    {
        b2DistanceJointDef def;
        fillCommon(def);
        def.length = definition.length;
        // A rope holds anything up to its length; a rod or spring keeps the length itself.
        def.minLength = definition.maxDistanceOnly ? 0.0f : definition.length;
        def.maxLength = definition.length;
        if (!definition.maxDistanceOnly && definition.frequency > 0.0f)
        {
            // The spring alone pulls; the limits stand as far apart as distances go.
            def.minLength = 0.0f;
            def.maxLength = 1000000.0f;
            b2LinearStiffness(def.stiffness, def.damping, definition.frequency, definition.dampingRatio,
                              definition.bodyA, definition.bodyB);
        }
        return world.CreateJoint(&def);
    }
    case Joint2DKind::Revolute:
    {
        b2RevoluteJointDef def;
        fillCommon(def);
        SetBox2DLimitedJoint(def, definition);
        return world.CreateJoint(&def);
    }
    case Joint2DKind::Prismatic:
    {
        b2PrismaticJointDef def;
        fillCommon(def);
        SetBox2DAxis(def, definition);
        SetBox2DLimitedJoint(def, definition);
        return world.CreateJoint(&def);
    }
    case Joint2DKind::Wheel:
    {
        b2WheelJointDef def;
        fillCommon(def);
        SetBox2DAxis(def, definition);
        // The suspension travels freely; only its spring holds it.
        def.enableLimit = false;
        SetBox2DMotor(def, definition);
        b2LinearStiffness(def.stiffness, def.damping, definition.frequency, definition.dampingRatio,
                          definition.bodyA, definition.bodyB);
        return world.CreateJoint(&def);
    }
    }
    return nullptr;
}

void DestroyJoint2D(b2World& world, b2Joint* joint)
{
    if (joint != nullptr)
        world.DestroyJoint(joint);
}

Joint2DState GetJoint2DState(const b2Joint& constJoint)
{
    b2Joint& joint = const_cast<b2Joint&>(constJoint);
    Joint2DState state;
    state.collideConnected = joint.GetCollideConnected();
    switch (joint.GetType())
    {
    case e_distanceJoint:
    {
        auto& distance = static_cast<b2DistanceJoint&>(joint);
        state.kind = Joint2DKind::Distance;
        GetBox2DAnchors(distance, state);
        state.length = distance.GetLength();
        state.minLength = distance.GetMinLength();
        state.maxLength = distance.GetMaxLength();
        state.stiffness = distance.GetStiffness();
        state.damping = distance.GetDamping();
        break;
    }
    case e_revoluteJoint:
        state.kind = Joint2DKind::Revolute;
        GetBox2DLimitedJoint(static_cast<const b2RevoluteJoint&>(joint), state);
        break;
    case e_prismaticJoint:
    {
        auto& prismatic = static_cast<b2PrismaticJoint&>(joint);
        state.kind = Joint2DKind::Prismatic;
        GetBox2DLimitedJoint(prismatic, state);
        state.localAxisA = FromBox2D(prismatic.GetLocalAxisA());
        break;
    }
    case e_wheelJoint:
    {
        auto& wheel = static_cast<b2WheelJoint&>(joint);
        state.kind = Joint2DKind::Wheel;
        GetBox2DAnchors(wheel, state);
        state.localAxisA = FromBox2D(wheel.GetLocalAxisA());
        state.enableLimit = wheel.IsLimitEnabled();
        GetBox2DMotor(wheel, state);
        state.stiffness = wheel.GetStiffness();
        state.damping = wheel.GetDamping();
        break;
    }
    default:
        break;
    }
    return state;
}

float GetJointReferenceAngle2D(const b2Joint& joint)
{
    switch (const_cast<b2Joint&>(joint).GetType())
    {
    case e_revoluteJoint:
        return static_cast<const b2RevoluteJoint&>(joint).GetReferenceAngle();
    case e_prismaticJoint:
        return static_cast<const b2PrismaticJoint&>(joint).GetReferenceAngle();
    default:
        return 0.0f;
    }
}

void GetBodyJointUserData2D(b2Body& body, std::vector<void*>& owners)
{
    owners.clear();
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
        owners.push_back(reinterpret_cast<void*>(edge->joint->GetUserData().pointer));
}

int32_t GetJointCount2D(const b2World& world)
{
    return world.GetJointCount();
}
