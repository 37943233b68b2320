#include "Runtime/Camera/LODGroupRegistry.h"

#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>

namespace
{
LODGroupRegistry* g_LODGroupRegistry = nullptr;

constexpr float kMinimumTransitionHeight = 0.00001f;

struct LODChoice
{
    uint32_t mask = 0;
    float fade = 0.0f;
};

// Having found LOD i at `distance` (v D, or v for orthographic cameras), LOD i + 1 joins it
// within the fade band before the transition.
LODChoice Choose(const LODGroupRecord& record, int i, uint32_t bit, float distance)
{
    LODChoice choice;
    const float toTransition = record.distances[i] - distance;
    if (record.fadeWidth != 0.0f && record.fadeWidth > toTransition)
    {
        choice.mask = bit | (bit << 1);
        choice.fade = toTransition / record.fadeWidth;
    }
    else
    {
        choice.mask = bit;
        choice.fade = 1.0f;
    }
    return choice;
}

LODChoice SelectLODPerspective(const LODGroupRecord& record, const Vector3f& cameraPosition, float v, int first)
{
    const float distance = Magnitude(record.worldReferencePoint - cameraPosition);
    const float scaled = v * distance;
    const float q = scaled * scaled;
    if (q > record.sqrCullDistance || first >= record.lodCount)
        return {};
    int i = first;
    uint32_t bit = 1u << first;
    while (!(q < record.distances[i] * record.distances[i]))
    {
        ++i;
        bit <<= 1;
        if (i >= record.lodCount)
            return {};
    }
    return Choose(record, i, bit, std::sqrt(q));
}

LODChoice SelectLODOrthographic(const LODGroupRecord& record, float v, int first)
{
    if (first >= record.lodCount)
        return {};
    int i = first;
    uint32_t bit = 1u << first;
    while (!(v < record.distances[i]))
    {
        ++i;
        bit <<= 1;
        if (i >= record.lodCount)
            return {};
    }
    return Choose(record, i, bit, v);
}
} // namespace

LODGroupRegistry::LODGroupRegistry()
{
    m_Records.push_back(LODGroupRecord{});
}

int32_t LODGroupRegistry::AddGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int32_t index = static_cast<int32_t>(m_Records.size());
    LODGroupRecord* record = m_Records.AppendSlot();
    if (record == nullptr)
        return 0;
    *record = LODGroupRecord{};
    group.SetRegistryIndexRaw(index);
    UpdateGroup(index, group, worldReferencePoint, worldSize);
    return index;
}

void LODGroupRegistry::UpdateGroup(int32_t index, LODGroup& group, const Vector3f& worldReferencePoint,
                                   float worldSize)
{
    if (index <= 0 || static_cast<size_t>(index) >= m_Records.size())
        return;
    LODGroupRecord& record = m_Records[static_cast<size_t>(index)];
    const std::vector<LODGroup::LOD, LODGroup::LOD::Allocator>& lods = group.GetLODs();
    record.worldReferencePoint = worldReferencePoint;
    record.group = &group;
    record.lodCount = static_cast<int32_t>(std::min<size_t>(lods.size(), kMaxLODLevels));
    float largest = 0.0f;
    for (int32_t i = 0; i < record.lodCount; ++i)
    {
        record.distances[i] = worldSize / lods[static_cast<size_t>(i)].screenRelativeHeight;
        largest = std::max(largest, record.distances[i]);
    }
    record.sqrCullDistance = largest * largest;
    const float transition = group.GetScreenRelativeTransitionHeight();
    if (transition > kMinimumTransitionHeight && record.lodCount > 0)
    {
        const float h0 = lods[0].screenRelativeHeight;
        record.fadeWidth = worldSize / (h0 - transition) - worldSize / h0;
    }
    else
        record.fadeWidth = 0.0f;
}

void LODGroupRegistry::UpdateReferencePoint(int32_t index, const Vector3f& worldReferencePoint)
{
    if (index > 0 && static_cast<size_t>(index) < m_Records.size())
        m_Records[static_cast<size_t>(index)].worldReferencePoint = worldReferencePoint;
}

void LODGroupRegistry::RemoveGroup(LODGroup& group)
{
    const int32_t index = group.GetRegistryIndex();
    if (index <= 0 || static_cast<size_t>(index) >= m_Records.size() ||
        m_Records[static_cast<size_t>(index)].group != &group)
        return;
    const size_t last = m_Records.size() - 1;
    if (static_cast<size_t>(index) != last)
    {
        m_Records[static_cast<size_t>(index)] = m_Records[last];
        if (LODGroup* moved = m_Records[static_cast<size_t>(index)].group)
            moved->SetRegistryIndex(index);
    }
    m_Records.ResizeWithValue(last, LODGroupRecord{});
    group.SetRegistryIndexRaw(-1);
}

void LODGroupRegistry::ComputeLODMasks(const LODCameraParameters& camera, uint8_t* masks, float* fades) const
{
    const double halfAngle = static_cast<double>(camera.fieldOfView) * 3.14159265358979323846 / 360.0;
    const float s = camera.orthographic ? camera.orthographicSize : static_cast<float>(std::tan(halfAngle));
    const float v = 2.0f * s / m_LODBias;
    // A level outside 0..8 from damaged settings must not shift by a negative or huge amount.
    const int first = std::clamp(m_MaximumLODLevel, 0, kMaxLODLevels);
    masks[0] = 0;
    fades[0] = 0.0f;
    for (size_t r = 1; r < m_Records.size(); ++r)
    {
        const LODGroupRecord& record = m_Records[r];
        const LODChoice choice = camera.orthographic ? SelectLODOrthographic(record, v, first)
                                                     : SelectLODPerspective(record, camera.position, v, first);
        masks[r] = static_cast<uint8_t>(choice.mask);
        fades[r] = choice.fade;
    }
}

void CreateLODGroupRegistry()
{
    if (g_LODGroupRegistry == nullptr)
        g_LODGroupRegistry = new LODGroupRegistry();
}

void DestroyLODGroupRegistry()
{
    delete g_LODGroupRegistry;
    g_LODGroupRegistry = nullptr;
}

bool HasLODGroupRegistry()
{
    return g_LODGroupRegistry != nullptr;
}

LODGroupRegistry& GetLODGroupRegistry()
{
    return *g_LODGroupRegistry;
}

void SetLODBiasOfRegistry(float bias)
{
    if (g_LODGroupRegistry != nullptr)
        g_LODGroupRegistry->SetLODBias(bias);
}

void SetMaximumLODLevelOfRegistry(int32_t level)
{
    if (g_LODGroupRegistry != nullptr)
        g_LODGroupRegistry->SetMaximumLODLevel(level);
}
