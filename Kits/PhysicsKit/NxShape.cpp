#include "Kits/PhysicsKit/NxShape.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxHeightFieldLibraryShape.h"
#include "Kits/PhysicsKit/NxLibraryShapes.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far past a shape's farthest corner a ray is cut: the library casts a segment, and one
// reaching far beyond the scene would lose the shape's size in its rounding.
constexpr float kRayReachBeyondBounds = 1.0f;

float FarthestCornerDistance(const NxVec3& origin, const NxBounds3& bounds)
{
    const float dx = std::max(std::fabs(bounds.min.x - origin.x), std::fabs(bounds.max.x - origin.x));
    const float dy = std::max(std::fabs(bounds.min.y - origin.y), std::fabs(bounds.max.y - origin.y));
    const float dz = std::max(std::fabs(bounds.min.z - origin.z), std::fabs(bounds.max.z - origin.z));
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

bool NxShape::ChangeDesc(const NxShapeDesc& changed)
{
    if (!changed.isValid())
    {
        m_Actor->getScene().getPhysicsSDK().getOutputStream().reportError(
            NXE_INVALID_PARAMETER, "NxShape: the new setting makes an invalid shape", __FILE__, __LINE__);
        return false;
    }
    m_Desc = changed;
    return true;
}

void NxShape::setGroup(uint16_t group)
{
    NxShapeDesc changed = m_Desc;
    changed.group = group;
    if (ChangeDesc(changed))
        m_Actor->ShapesChanged(false);
}

void NxShape::setMaterial(uint16_t materialIndex)
{
    m_Desc.materialIndex = materialIndex;
    m_Actor->ShapesChanged(false);
}

void NxShape::setFlag(NxShapeFlag flag, bool value)
{
    const uint32_t flags = value ? m_Desc.shapeFlags | flag : m_Desc.shapeFlags & ~static_cast<uint32_t>(flag);
    if (flags == m_Desc.shapeFlags)
        return;
    m_Desc.shapeFlags = flags;
    m_Actor->ShapesChanged(false);
}

void NxShape::setLocalPose(const NxPose& pose)
{
    NxShapeDesc changed = m_Desc;
    changed.localPose = pose;
    if (ChangeDesc(changed))
        m_Actor->ShapesChanged(true);
}

NxPose NxShape::getGlobalPose() const
{
    const btTransform world = ToBullet(m_Actor->getGlobalPose()) * ToBullet(m_Desc.localPose);
    return NxPose{FromBullet(world.getOrigin()), FromBullet(world.getRotation())};
}

void NxShape::setGlobalPose(const NxPose& pose)
{
    if (!NxIsFinite(pose.position) || !NxIsFinite(pose.orientation))
        return;
    if (m_Actor->getNbShapes() == 1)
    {
        const btTransform actor = ToBullet(pose) * ToBullet(m_Desc.localPose).inverse();
        m_Actor->setGlobalPose(NxPose{FromBullet(actor.getOrigin()), FromBullet(actor.getRotation())});
        return;
    }
    const btTransform local = ToBullet(m_Actor->getGlobalPose()).inverse() * ToBullet(pose);
    setLocalPose(NxPose{FromBullet(local.getOrigin()), FromBullet(local.getRotation())});
}

void NxShape::getWorldBounds(NxBounds3& bounds) const
{
    const NxPose pose = getGlobalPose();
    if (m_LibraryShape == nullptr)
    {
        bounds.min = pose.position;
        bounds.max = pose.position;
        return;
    }
    btVector3 min;
    btVector3 max;
    m_LibraryShape->getAabb(ToBullet(pose), min, max);
    bounds.min = FromBullet(min);
    bounds.max = FromBullet(max);
}

void NxShape::setDimensions(const NxVec3& dimensions)
{
    NxShapeDesc changed = m_Desc;
    changed.dimensions = dimensions;
    if (ChangeDesc(changed))
        m_Actor->ShapesChanged(true);
}

void NxShape::setRadius(float radius)
{
    NxShapeDesc changed = m_Desc;
    changed.radius = radius;
    if (ChangeDesc(changed))
        m_Actor->ShapesChanged(true);
}

void NxShape::setHeight(float height)
{
    NxShapeDesc changed = m_Desc;
    changed.height = height;
    if (ChangeDesc(changed))
        m_Actor->ShapesChanged(true);
}

void NxShape::setCCDSkeleton(NxCCDSkeleton* skeleton)
{
    m_Desc.ccdSkeleton = skeleton;
    m_Actor->ApplyContinuousCollision();
}

bool NxShape::raycast(const NxRay& worldRay, float maxDist, uint32_t, NxRaycastHit& hit, bool) const
{
    if (m_LibraryShape == nullptr || !(maxDist > 0.0f) || !NxIsFinite(worldRay.orig) || !NxIsFinite(worldRay.dir))
        return false;
    if (worldRay.dir.x == 0.0f && worldRay.dir.y == 0.0f && worldRay.dir.z == 0.0f)
        return false;
    if (getFlag(NX_SF_DISABLE_RAYCASTING))
        return false;
    NxBounds3 bounds;
    getWorldBounds(bounds);
    const float length = std::min(maxDist, FarthestCornerDistance(worldRay.orig, bounds) + kRayReachBeyondBounds);
    const btVector3 from = ToBullet(worldRay.orig);
    const btVector3 to = from + ToBullet(worldRay.dir) * length;
    float fraction = 0.0f;
    btVector3 normal;
    int32_t triangle = 0;
    if (!NxRaycastLibraryShape(*m_LibraryShape, ToBullet(getGlobalPose()), from, to, fraction, normal, triangle))
        return false;
    const float distance = fraction * length;
    if (distance > maxDist)
        return false;
    hit.shape = const_cast<NxShape*>(this);
    hit.worldImpact = FromBullet(from + (to - from) * fraction);
    hit.worldNormal = FromBullet(normal.fuzzyZero() ? normal : normal.normalized());
    hit.faceID = static_cast<uint32_t>(triangle);
    hit.distance = distance;
    hit.u = 0.0f;
    hit.v = 0.0f;
    hit.materialIndex = getType() == NxShapeType::HeightField
                            ? static_cast<const NxHeightFieldLibraryShape*>(m_LibraryShape)->getTriangleMaterialIndex(hit.faceID)
                            : m_Desc.materialIndex;
    hit.flags = kNxRaycastAllHints;
    return true;
}
