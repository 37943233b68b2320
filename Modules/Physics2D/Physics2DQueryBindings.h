#pragma once

// Physics2D.Raycast, Physics2D.GetRayIntersectionNonAlloc and Collider2D.attachedRigidbody for
// the scripts.
void RegisterPhysics2DQueryBindings();
