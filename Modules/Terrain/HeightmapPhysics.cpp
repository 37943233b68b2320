// The heightmap's physics height field: one 32-bit sample per height, built through the physics
// module so that the terrain needs no physics library of its own, and the colliders standing on
// it rebuilt whenever it is built anew.
#include "Modules/Terrain/Heightmap.h"

#include "Runtime/Objects/ObjectOfClass.h"

#include <vector>

namespace
{
// Sample bits: the first triangle's material at 16, the diagonal flag at 23, the second
// triangle's material at 24.
constexpr uint32_t kFirstMaterialShift = 16;
constexpr uint32_t kSplitAlongDiagonal = 1u << 23;
constexpr uint32_t kSecondMaterialShift = 24;
constexpr uint32_t kMaterialMask = 0x7F;
// Every terrain's height field is described with this edge threshold (the kit keeps it for its
// callers).
constexpr float kConvexEdgeThreshold = 4.0f;
} // namespace

int32_t Heightmap::GetMaterialIndex() const
{
    const PhysicMaterial* material = ResolveObjectOfClass(m_DefaultPhysicMaterial);
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

bool Heightmap::BuildHeightFieldDescription(DynamicArray<uint32_t>& samples, HeightFieldDescription& description) const
{
    if (!HasSamples())
        return false;
    samples.ResizeUninitialized(m_Heights.size(), false);
    if (samples.size() != m_Heights.size())
        return false;
    const uint32_t material = uint32_t(GetMaterialIndex()) & kMaterialMask;
    const uint32_t bits = (material << kFirstMaterialShift) | kSplitAlongDiagonal | (material << kSecondMaterialShift);
    const int16_t* heights = m_Heights.data();
    uint32_t* out = samples.data();
    for (size_t k = 0; k < m_Heights.size(); ++k)
        out[k] = uint32_t(uint16_t(heights[k])) | bits;
    description = HeightFieldDescription();
    description.rows = uint32_t(m_Width);
    description.columns = uint32_t(m_Height);
    description.sampleStride = sizeof(uint32_t);
    description.samples = samples.data();
    description.convexEdgeThreshold = kConvexEdgeThreshold;
    return true;
}

void Heightmap::CreateOrUpdateNxHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    DynamicArray<uint32_t> samples(kMemTerrain);
    HeightFieldDescription description;
    if (!BuildHeightFieldDescription(samples, description))
    {
        // A heightmap dropped on load keeps no collision surface of its old heights.
        ReleaseNxHeightField();
        return;
    }
    if (m_NxHeightField != nullptr && physics->ReloadHeightField(m_NxHeightField, description))
        return;
    ReleaseNxHeightField();
    m_NxHeightField = physics->CreateHeightField(description);
}

void Heightmap::ReleaseNxHeightField()
{
    if (m_NxHeightField == nullptr)
        return;
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(m_NxHeightField);
    m_NxHeightField = nullptr;
}

PhysicsHeightField* Heightmap::GetNxHeightField()
{
    if (m_NxHeightField == nullptr)
        CreateOrUpdateNxHeightField();
    return m_NxHeightField;
}

void Heightmap::UpdatePhysics()
{
    CreateOrUpdateNxHeightField();
    // A rebuild may move its collider in the list, so the colliders are taken first.
    std::vector<HeightmapColliderLink*> colliders;
    for (HeightmapColliderLink* link = m_TerrainColliders.m_Next; link != &m_TerrainColliders; link = link->m_Next)
        colliders.push_back(link);
    for (HeightmapColliderLink* collider : colliders)
        collider->RebuildShape();
}
