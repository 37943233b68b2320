#pragma once

// The kit's own plain value types: it shares none with the engine, which converts at its edge.

struct NxVec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// (x, y, z, w); the identity by default.
struct NxQuat
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// A rigid placement: where a frame sits and how it is turned.
struct NxPose
{
    NxVec3 position;
    NxQuat orientation;
};

bool NxIsFinite(const NxVec3& v);
bool NxIsFinite(const NxQuat& q);
