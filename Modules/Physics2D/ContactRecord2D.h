#pragma once

#include "Runtime/Foundation/Math/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class Collider2D;
class GameObject;
class Rigidbody2D;

// Where a pair of colliders stands between two message passes.
enum class ContactState2D : int32_t
{
    // Forgotten at the next pass without a message.
    Dropped = 0,
    // An enter message is due.
    Began = 1,
    // An exit message is due.
    Ended = 2,
    // A stay message is due.
    Touching = 3,
    // The colliders' fixtures are being rebuilt; a new begin continues the contact.
    Recreating = 4,
};

// One touching pair of colliders, however many of their fixtures touch; also the parameter of
// the collision messages, with `aSide` telling which side receives.
struct ContactRecord2D
{
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    int32_t touchingCount = 0;
    // World space, from the last pre-solve; the normal points from A to B.
    Vector2f normal;
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
    // B's body velocity at the first point minus A's.
    Vector2f relativeVelocity;
    ContactState2D state = ContactState2D::Dropped;
    bool aSide = false;
    bool trigger = false;
    bool reported = false;
    // Who hears of the pair, in order: rigid body A's game object, collider A's unless it is
    // that one, then the same of side B (null: skipped). Components never change game objects,
    // so this is taken once when the contact begins.
    GameObject* receivers[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The two colliders of a pair, the one with the lower instance ID first.
struct ColliderPair2D
{
    Collider2D* first = nullptr;
    Collider2D* second = nullptr;
    bool operator==(const ColliderPair2D& other) const = default;
    bool Holds(const Collider2D* collider) const { return first == collider || second == collider; }
};

ColliderPair2D MakeColliderPair2D(Collider2D* a, Collider2D* b);

struct ColliderPair2DHash
{
    size_t operator()(const ColliderPair2D& pair) const
    {
        const size_t a = std::hash<const void*>()(pair.first);
        return a ^ (std::hash<const void*>()(pair.second) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};

// What a script's Collision2D says about one collision message, seen from the receiving side:
// the other side's rigid body and collider, the normal pointing towards the receiver and the
// receiver's body velocity at the first point minus the other's.
struct Collision2DView
{
    Rigidbody2D* rigidbody = nullptr;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Vector2f normal;
    Vector2f relativeVelocity;
    int32_t pointCount = 0;
    Vector2f points[2];
};

Collision2DView ViewCollision2D(const ContactRecord2D& record);
