#pragma once
// A directional light's map covers the camera's view up to the shadow distance with one
// orthographic projection: fitted tightly to the view range clipped by the receivers (close
// fit), or to a bounding sphere of the range snapped to whole texels so that the map does not
// shimmer as the camera turns and moves (stable fit).
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

class Light;
class Object;

struct ShadowCascadeRecord
{
    bool valid = false;
    // Light-to-world: columns right, up, forward, position.
    Matrix4x4f lightMatrix;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadow;
    Vector3f sphereCenter;
    float sphereRadius = -1e9f;
    float splitNear = 0.0f, splitFar = 0.0f;
    float projectionNear = 0.0f, projectionFar = 0.0f;
};

// The fit alone: lightToWorld gives the light's axes; the map's size in texels sets the snapping.
void ComputeDirectionalShadowCascade(const ShadowCullContext& context, const Matrix4x4f& lightToWorld,
                                     int32_t shadowProjection, int32_t textureWidth, int32_t textureHeight,
                                     const MinMaxAABB& receiverBounds, const MinMaxAABB& inViewCasterBox,
                                     ShadowCascadeRecord& cascade);

// Clears the map, fits the cascade, masks the casters and draws them inside a one-texel border
// that keeps the cleared depth. matrices[0] receives the world-to-shadow matrix (identity for an
// empty range).
void RenderDirectionalShadowMap(ShadowCullContext& context, const Light& light, Object& texture,
                                const MinMaxAABB& receiverBounds, const MinMaxAABB& inViewCasterBox,
                                DynamicArray<ShadowCasterEntry>& casters, DynamicArray<ShadowCasterMaterial>& materials,
                                Matrix4x4f matrices[4]);

// The light-to-world matrix of a light (columns right, up, forward, position).
Matrix4x4f GetLightToWorldMatrix(const Light& light);
