#include "Modules/Physics/CCDSkeletonHulls.h"

#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxCCDSkeleton.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"

#include <cstdint>

namespace
{
// Corner i has x, y, z negative where bit 0, 1, 2 is clear.
constexpr uint32_t kBoxTriangles[12][3] = {
    {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, // -x, +x
    {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}, // -y, +y
    {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, // -z, +z
};

// Points +x, -x, +y, -y, +z, -z.
constexpr uint32_t kOctahedronTriangles[8][3] = {
    {0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5},
};

// Point 0 the top apex, 1-4 the upper ring, 5-8 the lower ring, 9 the bottom apex; each ring
// goes +x, +z, -x, -z.
constexpr uint32_t kCapsuleTriangles[16][3] = {
    {0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, // top cap
    {9, 5, 6}, {9, 6, 7}, {9, 7, 8}, {9, 8, 5}, // bottom cap
    {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, // sides
    {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8},
};

template <size_t PointCount, size_t TriangleCount>
NxCCDSkeleton* MakeHull(const NxVec3 (&points)[PointCount], const uint32_t (&triangles)[TriangleCount][3])
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxSimpleTriangleMesh mesh;
    mesh.numVertices = PointCount;
    mesh.numTriangles = TriangleCount;
    mesh.pointStrideBytes = sizeof(NxVec3);
    mesh.triangleStrideBytes = 3 * sizeof(uint32_t);
    mesh.points = points;
    mesh.triangles = triangles;
    return sdk->createCCDSkeleton(mesh);
}
} // namespace

NxCCDSkeleton* CreateBoxCCDSkeleton(const NxVec3& halfExtents)
{
    NxVec3 corners[8];
    for (uint32_t i = 0; i < 8; ++i)
        corners[i] = NxVec3{(i & 1) != 0 ? halfExtents.x : -halfExtents.x, (i & 2) != 0 ? halfExtents.y : -halfExtents.y,
                            (i & 4) != 0 ? halfExtents.z : -halfExtents.z};
    return MakeHull(corners, kBoxTriangles);
}

NxCCDSkeleton* CreateSphereCCDSkeleton(float radius)
{
    const NxVec3 points[6] = {{radius, 0, 0}, {-radius, 0, 0}, {0, radius, 0},
                              {0, -radius, 0}, {0, 0, radius}, {0, 0, -radius}};
    return MakeHull(points, kOctahedronTriangles);
}

NxCCDSkeleton* CreateCapsuleCCDSkeleton(float radius, float height)
{
    const NxVec3 points[10] = {
        {0, radius + height, 0},                                                              // top apex
        {radius, height, 0},   {0, height, radius},   {-radius, height, 0},  {0, height, -radius},  // upper ring
        {radius, -height, 0},  {0, -height, radius},  {-radius, -height, 0}, {0, -height, -radius}, // lower ring
        {0, -(radius + height), 0},                                                           // bottom apex
    };
    return MakeHull(points, kCapsuleTriangles);
}
