#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"

class GameObject;

// A game object's size by its renderer or, without a drawn renderer, its mesh: what colliders,
// navigation components and Renderer.bounds size themselves from.

// The renderer's world box when it is switched on in an active object, else the filter mesh's
// box (or, without one, the sprite renderer's sprite box) through the object's matrix; false
// (and a zero box) with none.
bool GetGameObjectWorldAABB(GameObject& gameObject, AABB& outBox);
// The same in the object's own space.
bool GetGameObjectLocalAABB(GameObject& gameObject, AABB& outBox);
// The value form of Renderer.bounds: the world box, zero when there is none.
AABB GetGameObjectWorldAABBValue(GameObject& gameObject);
