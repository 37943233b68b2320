#pragma once
// The planes outside of which no object can throw a shadow into a view volume: the volume's
// own planes that no shadow crosses, plus one plane through each silhouette edge of the volume
// as the light sees it. Shadow-caster culling walks the scene with them.
#include "Runtime/Foundation/Geometry/Plane.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

constexpr int kMaxCasterCullPlanes = 10;

struct CasterCullPlanes
{
    Plane planes[kMaxCasterCullPlanes];
    int32_t count = 0;
};

// frustumPlanes: left, right, bottom, top, near, far with inner normals. lightVector is the
// direction of travel for directional lights and the position for other lights. Silhouette
// end points at the far end are pulled towards the camera by farScale (nearScale at the near
// end), so a frustum reaching to the far clip can stand for one reaching to the shadow distance.
void BuildCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                           int32_t lightType, const Vector3f& lightVector, CasterCullPlanes& out, float nearScale,
                           float farScale);

// The plane through the edge shared by planes a and b (c picks the edge's ends) and the light;
// 1 when one was written, 0 for an edge the light lies on or runs along.
int BuildSilhouettePlane(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                         int a, int b, int c, int32_t lightType, const Vector3f& lightVector, float nearScale,
                         float farScale, Plane& out);

// lightToWorld is the light's transform: its z axis is a directional light's direction of
// travel, its position another light's position.
void BuildCasterCullPlanesForLight(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                   const Vector3f& cameraPosition, int32_t lightType, const Matrix4x4f& lightToWorld,
                                   CasterCullPlanes& out, float nearScale, float farScale);
