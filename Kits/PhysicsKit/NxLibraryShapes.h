#pragma once

#include "Kits/PhysicsKit/NxShapeDesc.h"

#include <cstdint>

class NxShape;
class btCollisionShape;
class btTransform;
class btVector3;

// The simulation library's geometry of the kit's shapes. Library code for the kit's own files.

// Null for the mesh shapes, whose meshes come with cooking.
btCollisionShape* NxMakeLibraryShape(const NxShapeDesc& desc);
// A compound deletes its children with it.
void NxDeleteLibraryShape(btCollisionShape* shape);
// The actor's shapes in one library shape: the shape itself when it is alone at the actor's
// origin, else a compound of them all; each shape learns its own part. Null when one fails.
btCollisionShape* NxMakeActorShape(NxShape* const* shapes, uint32_t count);
btCollisionShape* NxMakeActorShape(const NxShapeDesc* descs, uint32_t count);
// Tells each shape its part of a library shape made from their descriptions.
void NxAssignLibraryParts(btCollisionShape& made, NxShape* const* shapes, uint32_t count);
// The shape's part of its actor's library shape; null before the actor's shape is made.
const btCollisionShape* NxShapeLibraryPart(const NxShape& shape);

// The fraction along from -> to of the nearest hit of the shape placed at `world`, with the
// world normal and the triangle of a mesh; false without a hit.
bool NxRaycastLibraryShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                           const btVector3& to, float& fraction, btVector3& normal, int32_t& triangle);
