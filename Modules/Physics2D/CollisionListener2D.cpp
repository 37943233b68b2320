#include "Modules/Physics2D/CollisionListener2D.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"

namespace
{
Collider2D* ColliderOf(b2Fixture& fixture)
{
    return static_cast<Collider2D*>(GetFixtureUserData2D(fixture));
}

bool IsActiveAndEnabled(Collider2D& collider)
{
    return collider.GetEnabled() && collider.IsActiveAndHasGameObject();
}

// The body a pre-solve measures velocities on: the rigid body's, or the ground's for a collider
// without one.
b2Body* MeasuredBody(const Rigidbody2D* rigidbody)
{
    if (rigidbody != nullptr && rigidbody->GetBody() != nullptr)
        return rigidbody->GetBody();
    return GetPhysics2DGroundBody();
}

const MessageDefinition& MessageFor(ContactState2D state, bool trigger)
{
    switch (state)
    {
    case ContactState2D::Began:
        return trigger ? kOnTriggerEnter2D : kOnCollisionEnter2D;
    case ContactState2D::Ended:
        return trigger ? kOnTriggerExit2D : kOnCollisionExit2D;
    default:
        return trigger ? kOnTriggerStay2D : kOnCollisionStay2D;
    }
}

GameObject* GameObjectOf(Component* component)
{
    return component != nullptr ? component->GetGameObject() : nullptr;
}
} // namespace

ColliderPair2D MakeColliderPair2D(Collider2D* a, Collider2D* b)
{
    if (b != nullptr && (a == nullptr || b->GetInstanceID() < a->GetInstanceID()))
        return ColliderPair2D{b, a};
    return ColliderPair2D{a, b};
}

Collision2DView ViewCollision2D(const ContactRecord2D& record)
{
    Collision2DView view;
    const float sign = record.aSide ? -1.0f : 1.0f;
    view.rigidbody = record.aSide ? record.rigidbodyB : record.rigidbodyA;
    view.collider = record.aSide ? record.colliderB : record.colliderA;
    view.otherCollider = record.aSide ? record.colliderA : record.colliderB;
    view.normal = Vector2f(record.normal.x * sign, record.normal.y * sign);
    view.relativeVelocity = Vector2f(record.relativeVelocity.x * sign, record.relativeVelocity.y * sign);
    view.pointCount = record.pointCount;
    view.points[0] = record.points[0];
    view.points[1] = record.points[1];
    return view;
}

CollisionListener2D::CollisionListener2D()
{
    // No pair holds a null collider, so both marks are free.
    m_Records.set_empty_key(ColliderPair2D{nullptr, nullptr});
    m_Records.set_deleted_key(ColliderPair2D{nullptr, reinterpret_cast<Collider2D*>(alignof(Collider2D))});
}

void CollisionListener2D::BeginContact(b2Fixture& fixtureA, b2Fixture& fixtureB)
{
    Collider2D* colliderA = ColliderOf(fixtureA);
    Collider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    ContactRecord2D& record = m_Records[MakeColliderPair2D(colliderA, colliderB)];
    if (record.state == ContactState2D::Began || record.state == ContactState2D::Touching)
    {
        // Another fixture pair of the same two colliders.
        ++record.touchingCount;
        return;
    }
    const bool continues = record.state == ContactState2D::Recreating;
    const bool reported = record.reported;
    record = ContactRecord2D();
    record.rigidbodyA = colliderA->GetAttachedRigidbody();
    record.rigidbodyB = colliderB->GetAttachedRigidbody();
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.touchingCount = 1;
    record.trigger = IsFixtureSensor2D(fixtureA) || IsFixtureSensor2D(fixtureB);
    record.state = continues ? ContactState2D::Touching : ContactState2D::Began;
    record.reported = continues && reported;
    GameObject* bodyObjectA = GameObjectOf(record.rigidbodyA);
    GameObject* colliderObjectA = GameObjectOf(colliderA);
    GameObject* bodyObjectB = GameObjectOf(record.rigidbodyB);
    GameObject* colliderObjectB = GameObjectOf(colliderB);
    record.receivers[0] = bodyObjectA;
    record.receivers[1] = colliderObjectA != bodyObjectA ? colliderObjectA : nullptr;
    record.receivers[2] = bodyObjectB;
    record.receivers[3] = colliderObjectB != bodyObjectB ? colliderObjectB : nullptr;
}

void CollisionListener2D::EndContact(b2Fixture& fixtureA, b2Fixture& fixtureB)
{
    Collider2D* colliderA = ColliderOf(fixtureA);
    Collider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const auto found = m_Records.find(MakeColliderPair2D(colliderA, colliderB));
    if (found == m_Records.end())
        return;
    ContactRecord2D& record = found->second;
    if (--record.touchingCount > 0)
        return;
    record.touchingCount = 0;
    if (!IsActiveAndEnabled(*colliderA) || !IsActiveAndEnabled(*colliderB))
    {
        record.state = ContactState2D::Dropped;
        return;
    }
    if (record.state == ContactState2D::Dropped || record.state == ContactState2D::Recreating)
        return;
    if (record.reported)
        record.state = ContactState2D::Ended;
    else
        // Began and ended between two passes: no script ever hears of it.
        m_Records.erase(found);
}

void CollisionListener2D::PreSolve(b2Fixture& fixtureA, b2Fixture& fixtureB, const ContactManifold2D& manifold)
{
    Collider2D* colliderA = ColliderOf(fixtureA);
    Collider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const auto found = m_Records.find(MakeColliderPair2D(colliderA, colliderB));
    if (found == m_Records.end())
        return;
    ContactRecord2D& record = found->second;
    if (record.state != ContactState2D::Began && record.state != ContactState2D::Touching &&
        record.state != ContactState2D::Recreating)
        return;
    record.pointCount = manifold.pointCount;
    record.normal = manifold.normal;
    record.points[0] = manifold.points[0];
    record.points[1] = manifold.points[1];
    record.separations[0] = manifold.separations[0];
    record.separations[1] = manifold.separations[1];
    b2Body* bodyA = MeasuredBody(record.rigidbodyA);
    b2Body* bodyB = MeasuredBody(record.rigidbodyB);
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    const Vector2f& point = manifold.points[0];
    const Vector2f velocityA = GetBodyPointVelocity2D(*bodyA, point);
    const Vector2f velocityB = GetBodyPointVelocity2D(*bodyB, point);
    record.relativeVelocity = Vector2f(velocityB.x - velocityA.x, velocityB.y - velocityA.y);
}

void CollisionListener2D::SendContactMessages()
{
    m_PendingMessages.ResizeUninitialized(0);
    for (auto it = m_Records.begin(); it != m_Records.end();)
    {
        ContactRecord2D& record = it->second;
        switch (record.state)
        {
        case ContactState2D::Dropped:
            // The table only marks an erased slot, so the walk goes on from it.
            m_Records.erase(it++);
            continue;
        case ContactState2D::Began:
            record.reported = true;
            m_PendingMessages.push_back(record);
            record.state = ContactState2D::Touching;
            break;
        case ContactState2D::Touching:
        {
            record.reported = true;
            const bool bothAsleep = record.rigidbodyA != nullptr && record.rigidbodyB != nullptr &&
                                    record.rigidbodyA->IsSleeping() && record.rigidbodyB->IsSleeping();
            if (!bothAsleep)
                m_PendingMessages.push_back(record);
            break;
        }
        case ContactState2D::Recreating:
            // The rebuilt fixtures did not touch again in this step.
            record.state = ContactState2D::Ended;
            [[fallthrough]];
        case ContactState2D::Ended:
            m_PendingMessages.push_back(record);
            m_Records.erase(it++);
            continue;
        }
        ++it;
    }

    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool stopsOnChange = settings != nullptr && settings->GetChangeStopsCallbacks();
    // The array does not grow while callbacks run, so indices stay good.
    for (size_t i = 0; i < m_PendingMessages.size(); ++i)
        SendRecord(m_PendingMessages[i], i, stopsOnChange);
    m_PendingMessages.ResizeUninitialized(0);
}

void CollisionListener2D::SendRecord(ContactRecord2D& copy, size_t index, bool stopsOnChange)
{
    // The message is chosen by the state the copy was queued with; later drops only stop it.
    const MessageDefinition& message = MessageFor(copy.state, copy.trigger);
    for (int32_t receiver = 0; receiver < 4; ++receiver)
    {
        ContactRecord2D& current = m_PendingMessages[index];
        const bool sideA = receiver < 2;
        if (GameObject* gameObject = current.receivers[receiver])
        {
            MessagePayload payload;
            if (current.trigger)
                payload = MessagePayload::ObjectPointer(sideA ? current.colliderB : current.colliderA,
                                                        Collider2D::kClassID);
            else
            {
                current.aSide = sideA;
                payload.kind = kMessageParameterCollision2D;
                payload.value.pointer = &current;
            }
            gameObject->SendMessageToComponents(message, payload);
        }
        if (receiver < 3 && stopsOnChange)
        {
            const ContactState2D now = m_PendingMessages[index].state;
            if (now == ContactState2D::Dropped || now == ContactState2D::Recreating)
                return;
        }
    }
}

void CollisionListener2D::DropPending(const Collider2D* collider, const Rigidbody2D* rigidbody)
{
    for (ContactRecord2D& pending : m_PendingMessages)
    {
        const bool holds = collider != nullptr ? (pending.colliderA == collider || pending.colliderB == collider)
                                               : (pending.rigidbodyA == rigidbody || pending.rigidbodyB == rigidbody);
        if (holds)
            pending.state = ContactState2D::Dropped;
    }
}

void CollisionListener2D::MarkColliderContacts(const Collider2D& collider, bool rebuilding)
{
    for (auto& [pair, record] : m_Records)
    {
        if (pair.Holds(&collider) && record.state != ContactState2D::Dropped)
            record.state = rebuilding ? ContactState2D::Recreating : ContactState2D::Dropped;
    }
    DropPending(&collider, nullptr);
}

void CollisionListener2D::ForgetColliderContacts(const Collider2D& collider)
{
    for (auto it = m_Records.begin(); it != m_Records.end();)
    {
        if (it->first.Holds(&collider))
            m_Records.erase(it++);
        else
            ++it;
    }
    DropPending(&collider, nullptr);
}

void CollisionListener2D::ForgetRigidbodyContacts(const Rigidbody2D& rigidbody)
{
    for (auto it = m_Records.begin(); it != m_Records.end();)
    {
        if (it->second.rigidbodyA == &rigidbody || it->second.rigidbodyB == &rigidbody)
            m_Records.erase(it++);
        else
            ++it;
    }
    DropPending(nullptr, &rigidbody);
}

void CollisionListener2D::Clear()
{
    m_Records.clear_no_resize();
    m_PendingMessages.ResizeUninitialized(0);
}
