#pragma once

#include "Modules/Physics2D/ContactRecord2D.h"

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <sparsehash/dense_hash_map>

class b2Fixture;
struct ContactManifold2D;

// Turns the library's per-fixture contact calls into one record per pair of colliders during the
// step, and the records into the enter, stay and exit messages after it.
class CollisionListener2D
{
public:
    // Open addressing keeps the records in one array, so the pass after every step walks memory
    // in order.
    using RecordMap = google::dense_hash_map<ColliderPair2D, ContactRecord2D, ColliderPair2DHash>;

    CollisionListener2D();

    void BeginContact(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void EndContact(b2Fixture& fixtureA, b2Fixture& fixtureB);
    void PreSolve(b2Fixture& fixtureA, b2Fixture& fixtureB, const ContactManifold2D& manifold);

    // Sends the messages the records have come to and forgets the pairs that parted. The
    // callbacks may rebuild, remove or destroy colliders and bodies: their pending copies are
    // dropped, never left dangling.
    void SendContactMessages();

    // Rebuilding: the collider's records go on across the rebuild (Recreating), else Dropped.
    void MarkColliderContacts(const Collider2D& collider, bool rebuilding);
    void ForgetColliderContacts(const Collider2D& collider);
    void ForgetRigidbodyContacts(const Rigidbody2D& rigidbody);
    void Clear();

    const RecordMap& GetRecords() const { return m_Records; }

private:
    void DropPending(const Collider2D* collider, const Rigidbody2D* rigidbody);
    void SendRecord(ContactRecord2D& copy, size_t index, bool stopsOnChange);

    RecordMap m_Records;
    DynamicArray<ContactRecord2D> m_PendingMessages{kMemPhysics};
};
