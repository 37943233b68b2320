#include "Kits/Occlusion/OcclusionQuery.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

namespace occlusion
{
namespace
{
bool g_QueryUnavailable = false;

bool BoxMeetsPlanes(const float (*planes)[4], int32_t count, const float min[3], const float max[3])
{
    for (int32_t i = 0; i < count; ++i)
    {
        const float* p = planes[i];
        // The box corner furthest along the plane's normal.
        const float x = p[0] >= 0.0f ? max[0] : min[0];
        const float y = p[1] >= 0.0f ? max[1] : min[1];
        const float z = p[2] >= 0.0f ? max[2] : min[2];
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.0f)
            return false;
    }
    return true;
}

bool BoxInside(const Box& outer, const float min[3], const float max[3])
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(min[axis] >= outer.min[axis] && max[axis] <= outer.max[axis]))
            return false;
    }
    return true;
}

bool PointInside(const Box& box, const float point[3])
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(point[axis] >= box.min[axis] && point[axis] <= box.max[axis]))
            return false;
    }
    return true;
}

bool RegionReached(const uint32_t* reached, int32_t region)
{
    return (reached[region >> 5] & (1u << (region & 31))) != 0;
}

// Whether the box lies wholly inside one area the camera cannot reach.
bool HiddenByRegion(const OcclusionBuffer& buffer, const float min[3], const float max[3])
{
    const int32_t areaCount = GetAreaCount(buffer.data);
    const AreaRecord* areas = GetAreas(buffer.data);
    for (int32_t a = 0; a < areaCount; ++a)
    {
        if (!RegionReached(buffer.reached, a) && BoxInside(areas[a].box, min, max))
            return true;
    }
    return false;
}

void Append(IndexList& list, int32_t value)
{
    if (list.size < list.capacity)
        list.indices[list.size++] = value;
}
} // namespace

void CameraDescriptor::Init()
{
    *this = CameraDescriptor();
}

void CameraDescriptor::SetExtraPlanes(const float (*extra)[4], int32_t count)
{
    extraPlaneCount = 0;
    for (int32_t i = 0; extra != nullptr && i < count && i < kMaxExtraPlanes; ++i)
    {
        std::memcpy(extraPlanes[i], extra[i], sizeof(extraPlanes[i]));
        ++extraPlaneCount;
    }
}

void CameraDescriptor::SetCamera(const float worldToClip[16], const float cameraPosition[3], int32_t, int32_t)
{
    // Rows of the column-major matrix; the planes are r3 + r0, r3 - r0, r3 + r1, r3 - r1,
    // r3 + r2, r3 - r2.
    float rows[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r][c] = worldToClip[4 * c + r];
    planeCount = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float sign : {1.0f, -1.0f})
        {
            float* plane = planes[planeCount++];
            for (int c = 0; c < 4; ++c)
                plane[c] = rows[3][c] + sign * rows[axis][c];
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length > 0.0f)
                for (int c = 0; c < 4; ++c)
                    plane[c] /= length;
        }
    }
    for (int32_t i = 0; i < extraPlaneCount; ++i)
        std::memcpy(planes[planeCount++], extraPlanes[i], sizeof(planes[0]));
    std::memcpy(position, cameraPosition, sizeof(position));
}

bool OcclusionBuffer::IsBoxVisible(const float min[3], const float max[3], int32_t) const
{
    if (!valid)
        return true;
    return BoxMeetsPlanes(planes, planeCount, min, max) && !HiddenByRegion(*this, min, max);
}

void OcclusionBuffer::CullSpheres(const float* spheres, int32_t* indices, int32_t& count) const
{
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const float* sphere = spheres + static_cast<size_t>(indices[i]) * 4;
        const float min[3] = {sphere[0] - sphere[3], sphere[1] - sphere[3], sphere[2] - sphere[3]};
        const float max[3] = {sphere[0] + sphere[3], sphere[1] + sphere[3], sphere[2] + sphere[3]};
        if (IsBoxVisible(min, max, 0))
            indices[kept++] = indices[i];
    }
    count = kept;
}

Visibility::Visibility(IndexList* objects, void* bufferBlock, size_t bufferBlockSize) : m_Objects(objects)
{
    const bool fits = bufferBlock != nullptr && bufferBlockSize >= sizeof(OcclusionBuffer) &&
                      reinterpret_cast<uintptr_t>(bufferBlock) % alignof(OcclusionBuffer) == 0;
    m_Buffer = fits ? new (bufferBlock) OcclusionBuffer() : nullptr;
}

Query* Query::Construct(void* block, size_t blockSize, const Data* data)
{
    if (block == nullptr || blockSize < kQueryBlockSize || reinterpret_cast<uintptr_t>(block) % alignof(Query) != 0)
        return nullptr;
    return new (block) Query(data);
}

void Query::Destroy(Query* query)
{
    if (query != nullptr)
        query->~Query();
}

int32_t Query::GetAreaListLength() const
{
    return GetAreaCount(m_Data) + 1;
}

int32_t Query::RegionOfPoint(const float point[3]) const
{
    const int32_t areaCount = GetAreaCount(m_Data);
    const AreaRecord* areas = GetAreas(m_Data);
    for (int32_t a = 0; a < areaCount; ++a)
    {
        if (PointInside(areas[a].box, point))
            return a;
    }
    return areaCount;
}

void Query::ReachRegions(int32_t start)
{
    const int32_t areaCount = GetAreaCount(m_Data);
    m_RegionCount = areaCount + 1;
    std::memset(m_Reached, 0, static_cast<size_t>(m_RegionCount));
    const int32_t gateCount = GetGateCount(m_Data);
    const GateRecord* gates = GetGates(m_Data);
    int32_t head = 0;
    int32_t tail = 0;
    m_Reached[start] = 1;
    m_Queue[tail++] = start;
    while (head < tail)
    {
        const int32_t region = m_Queue[head++];
        for (int32_t g = 0; g < gateCount; ++g)
        {
            if (!IsGateOpen(m_GateStates, g))
                continue;
            const int32_t a = gates[g].areaA == kOutside ? areaCount : gates[g].areaA;
            const int32_t b = gates[g].areaB == kOutside ? areaCount : gates[g].areaB;
            const int32_t other = a == region ? b : (b == region ? a : -1);
            if (other >= 0 && !m_Reached[other])
            {
                m_Reached[other] = 1;
                m_Queue[tail++] = other;
            }
        }
    }
}

int32_t Query::QueryVisibility(uint32_t, Visibility& visibility, const CameraDescriptor& camera)
{
    if (g_QueryUnavailable || GetStatus(m_Data) != kStatusUsable)
        return kQueryStatusUnavailable;
    OcclusionBuffer* buffer = visibility.GetBuffer();
    IndexList* objectList = visibility.GetObjectList();
    if (buffer == nullptr || objectList == nullptr)
        return kQueryStatusBadArgument;

    ReachRegions(RegionOfPoint(camera.position));
    const int32_t areaCount = GetAreaCount(m_Data);
    buffer->data = m_Data;
    buffer->planeCount = camera.planeCount < kMaxCameraPlanes ? camera.planeCount : kMaxCameraPlanes;
    std::memcpy(buffer->planes, camera.planes, sizeof(buffer->planes));
    std::memset(buffer->reached, 0, sizeof(buffer->reached));
    for (int32_t region = 0; region < m_RegionCount; ++region)
    {
        if (m_Reached[region])
            buffer->reached[region >> 5] |= 1u << (region & 31);
    }
    buffer->valid = 1;

    objectList->size = 0;
    const int32_t objectCount = GetObjectCount(m_Data);
    const ObjectRecord* objects = GetObjects(m_Data);
    for (int32_t i = 0; i < objectCount; ++i)
    {
        const ObjectRecord& object = objects[i];
        const int32_t region = object.area == kOutside ? areaCount : object.area;
        if (m_Reached[region] && BoxMeetsPlanes(buffer->planes, buffer->planeCount, object.box.min, object.box.max))
            Append(*objectList, i);
    }
    if (IndexList* areas = visibility.GetAreaList())
    {
        areas->size = 0;
        for (int32_t region = 0; region < m_RegionCount; ++region)
        {
            if (m_Reached[region])
                Append(*areas, region);
        }
    }
    return kQueryStatusOK;
}

int32_t QueryShadowCasters(void* workArea, size_t workAreaSize, const Data* data, const Visibility& camera,
                           const float towardsLight[3], const Box* dynamicBoxes, int32_t dynamicBoxCount,
                           const int32_t* visibleDynamic, int32_t visibleDynamicCount, IndexList& staticCasters,
                           IndexList& dynamicCasters)
{
    (void)towardsLight;
    (void)visibleDynamic;
    (void)visibleDynamicCount;
    staticCasters.size = 0;
    dynamicCasters.size = 0;
    if (workArea == nullptr || workAreaSize < kShadowWorkAreaSize)
        return kQueryStatusBadArgument;
    const OcclusionBuffer* buffer = camera.GetBuffer();
    if (g_QueryUnavailable || GetStatus(data) != kStatusUsable || buffer == nullptr || !buffer->valid ||
        buffer->data != data)
        return kQueryStatusUnavailable;
    const int32_t areaCount = GetAreaCount(data);
    const int32_t objectCount = GetObjectCount(data);
    const ObjectRecord* objects = GetObjects(data);
    for (int32_t i = 0; i < objectCount; ++i)
    {
        const int32_t region = objects[i].area == kOutside ? areaCount : objects[i].area;
        if (RegionReached(buffer->reached, region))
            Append(staticCasters, i);
    }
    for (int32_t k = 0; dynamicBoxes != nullptr && k < dynamicBoxCount; ++k)
    {
        if (!HiddenByRegion(*buffer, dynamicBoxes[k].min, dynamicBoxes[k].max))
            Append(dynamicCasters, k);
    }
    return kQueryStatusOK;
}

void SetQueryUnavailableForTesting(bool unavailable)
{
    g_QueryUnavailable = unavailable;
}
} // namespace occlusion
