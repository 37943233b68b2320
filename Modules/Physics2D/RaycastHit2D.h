#pragma once

#include "Runtime/Foundation/Math/Vector2.h"

class Collider2D;

// One collider a 2D query met. The fields keep the managed value type's order; the bindings put
// the collider's managed wrapper in place of the pointer before a script sees the record.
struct RaycastHit2D
{
    // Where the 2D segment entered the shape (the hit point itself for segment casts).
    Vector2f m_Centroid;
    Vector2f m_Point;
    // The surface normal at the entry point.
    Vector2f m_Normal;
    float m_Distance = 0.0f;
    float m_Fraction = 0.0f;
    Collider2D* m_Collider = nullptr;
};
