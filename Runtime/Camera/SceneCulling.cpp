#include "Runtime/Camera/SceneCulling.h"

#include "Kits/Occlusion/OcclusionQuery.h"

#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"

#include <cmath>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace
{
// The planes split by component into groups of four, with the absolute normals beside them, so
// that a box meets four planes in a handful of vector operations: the point term n.c + d plus
// the extent term |n|.e, outside when negative (a box touching a plane from outside is inside).
// Unused lanes hold a plane every box is inside of.
constexpr int kPlaneGroups = (kMaxCullingPlanes + 3) / 4;

struct CullingPlaneSet
{
    alignas(16) float nx[kPlaneGroups * 4];
    alignas(16) float ny[kPlaneGroups * 4];
    alignas(16) float nz[kPlaneGroups * 4];
    alignas(16) float d[kPlaneGroups * 4];
    alignas(16) float ax[kPlaneGroups * 4];
    alignas(16) float ay[kPlaneGroups * 4];
    alignas(16) float az[kPlaneGroups * 4];
    int groups = 0;

    CullingPlaneSet(const Plane* planes, int planeCount)
    {
        const int count = planeCount < 0 ? 0 : (planeCount > kMaxCullingPlanes ? kMaxCullingPlanes : planeCount);
        groups = (count + 3) / 4;
        for (int i = 0; i < kPlaneGroups * 4; ++i)
        {
            const Plane plane = i < count ? planes[i] : Plane(0.0f, 0.0f, 0.0f, 1.0f);
            nx[i] = plane.normal.x;
            ny[i] = plane.normal.y;
            nz[i] = plane.normal.z;
            d[i] = plane.distance;
            ax[i] = std::fabs(nx[i]);
            ay[i] = std::fabs(ny[i]);
            az[i] = std::fabs(nz[i]);
        }
    }

    bool Meets(const AABB& box) const
    {
#if defined(__SSE2__)
        const __m128 cx = _mm_set1_ps(box.m_Center.x), cy = _mm_set1_ps(box.m_Center.y),
                     cz = _mm_set1_ps(box.m_Center.z);
        const __m128 ex = _mm_set1_ps(box.m_Extent.x), ey = _mm_set1_ps(box.m_Extent.y),
                     ez = _mm_set1_ps(box.m_Extent.z);
        int outside = 0;
        for (int g = 0; g < groups; ++g)
        {
            const int o = g * 4;
            __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_load_ps(nx + o), cx), _mm_mul_ps(_mm_load_ps(ny + o), cy));
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(nz + o), cz));
            sum = _mm_add_ps(sum, _mm_load_ps(d + o));
            __m128 radius = _mm_add_ps(_mm_mul_ps(_mm_load_ps(ax + o), ex), _mm_mul_ps(_mm_load_ps(ay + o), ey));
            radius = _mm_add_ps(radius, _mm_mul_ps(_mm_load_ps(az + o), ez));
            outside |= _mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(sum, radius), _mm_setzero_ps()));
        }
        return outside == 0;
#else
        const float cx = box.m_Center.x, cy = box.m_Center.y, cz = box.m_Center.z;
        const float ex = box.m_Extent.x, ey = box.m_Extent.y, ez = box.m_Extent.z;
        for (int i = 0; i < groups * 4; ++i)
        {
            const float distance = nx[i] * cx + ny[i] * cy + nz[i] * cz + d[i];
            const float radius = ax[i] * ex + ay[i] * ey + az[i] * ez;
            if (distance + radius < 0.0f)
                return false;
        }
        return true;
#endif
    }
};
} // namespace

bool IsNodeVisible(const RendererNode& node, const AABB& bounds, const SceneCullingParameters& parameters,
                   const uint8_t* lodMasks, size_t lodMaskCount)
{
    const uint32_t layer = static_cast<uint32_t>(node.layer) & 31u;
    if ((parameters.cullingMask & (1u << layer)) == 0)
        return false;
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    if (node.lodMask != 0)
    {
        // A group index the masks do not cover (a group added after the masks were made) has
        // no LOD selected for this camera.
        const size_t group = static_cast<size_t>(node.lodGroupIndex);
        if (node.lodGroupIndex < 0 || group >= lodMaskCount || (lodMasks[group] & node.lodMask) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[layer];
    switch (parameters.layerCullMode)
    {
    case kLayerCullSpherical:
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    case kLayerCullPlanar:
    {
        const Vector3f& n = parameters.cullingPlanes[kPlaneFar].normal;
        const Vector3f& c = bounds.m_Center;
        const Vector3f& e = bounds.m_Extent;
        return n.x * c.x + n.y * c.y + n.z * c.z + distance +
                   (std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z) >=
               0.0f;
    }
    default:
        return true;
    }
}

void FilterNodeList(DynamicArray<int32_t>& indices, const AABB* bounds, const RendererNode* nodes,
                    const SceneCullingParameters& parameters, const uint8_t* lodMasks, size_t lodMaskCount)
{
    size_t kept = 0;
    const size_t count = indices.size();
    int32_t* data = indices.data();
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t index = data[i];
        if (IsNodeVisible(nodes[index], bounds[index], parameters, lodMasks, lodMaskCount))
            data[kept++] = index;
    }
    indices.ResizeUninitialized(kept);
}

void CullNodeListsByFrustum(const SceneCullingParameters& parameters, const CullingNodeList nodeLists[kCullingNodeListCount],
                            DynamicArray<int32_t> outIndices[kCullingNodeListCount], const uint8_t* lodMasks,
                            size_t lodMaskCount)
{
    const CullingPlaneSet planes(parameters.cullingPlanes, parameters.cullingPlaneCount);
    for (int list = 0; list < kCullingNodeListCount; ++list)
    {
        const CullingNodeList& nodeList = nodeLists[list];
        DynamicArray<int32_t>& indices = outIndices[list];
        // Sized by the caller; a list that grew since is covered here.
        if (indices.capacity() < nodeList.count)
            indices.Reserve(nodeList.count);
        indices.ResizeUninitialized(0);
        if (indices.capacity() < nodeList.count)
            continue;
        int32_t* out = indices.data();
        size_t visible = 0;
        for (size_t k = 0; k < nodeList.count; ++k)
        {
            if (planes.Meets(nodeList.bounds[k]))
                out[visible++] = static_cast<int32_t>(k);
        }
        indices.ResizeUninitialized(visible);
        FilterNodeList(indices, nodeList.bounds, nodeList.nodes, parameters, lodMasks, lodMaskCount);
    }
}

void CullNodeListsByFrustum(const SceneCullingParameters& parameters, CullResults& results)
{
    DynamicArray<uint8_t>& lodMasks = results.GetLODMasks();
    CullNodeListsByFrustum(parameters, results.nodeLists, &results.GetVisibleIndices(0), lodMasks.data(),
                           lodMasks.size());
}

void SetupOcclusionCameraDescriptor(const SceneCullingParameters& parameters, occlusion::CameraDescriptor& camera)
{
    static_assert(sizeof(Plane) == 4 * sizeof(float), "planes are handed over as four floats each");
    camera.Init();
    if (parameters.cullingPlaneCount >= 7)
        camera.SetExtraPlanes(reinterpret_cast<const float(*)[4]>(parameters.cullingPlanes + 6),
                              parameters.cullingPlaneCount - 6);
    camera.SetCamera(&parameters.worldToClip.Get(0, 0), &parameters.position.x, 0, 0);
}

void CullNodeListsWithOcclusion(SceneCullingParameters& parameters, CullResults& results)
{
    occlusion::Query* query = results.occlusionQuery;
    occlusion::Visibility* visibility = results.occlusionVisibility;
    int32_t status = occlusion::kQueryStatusUnavailable;
    if (query != nullptr && visibility != nullptr)
    {
        occlusion::CameraDescriptor camera;
        SetupOcclusionCameraDescriptor(parameters, camera);
        query->SetAuxiliary(nullptr);
        status = query->QueryVisibility(results.occlusionQueryFlags | 2u, *visibility, camera);
    }
    // Any answer but success leaves the camera without occlusion data for this culling.
    if (status != occlusion::kQueryStatusOK)
    {
        results.occlusionDataPresent = false;
        results.useOcclusionForNodes = false;
        results.useOcclusionForLights = false;
        CullNodeListsByFrustum(parameters, results);
        return;
    }

    DynamicArray<uint8_t>& lodMasks = results.GetLODMasks();
    occlusion::IndexList& objects = *visibility->GetObjectList();
    const CullingNodeList& staticList = results.nodeLists[kCullStaticRenderers];
    DynamicArray<int32_t>& staticIndices = results.GetVisibleIndices(kCullStaticRenderers);
    // The kit wrote into this list's storage; indices are node indices of the static part.
    size_t count = 0;
    for (int32_t i = 0; i < objects.size; ++i)
    {
        if (objects.indices[i] >= 0 && static_cast<size_t>(objects.indices[i]) < staticList.count)
            objects.indices[count++] = objects.indices[i];
    }
    staticIndices.ResizeUninitialized(count);
    FilterNodeList(staticIndices, staticList.bounds, staticList.nodes, parameters, lodMasks.data(), lodMasks.size());
    objects.size = static_cast<int32_t>(staticIndices.size());

    const occlusion::OcclusionBuffer& buffer = *visibility->GetBuffer();
    for (int list = kCullDynamicRenderers; list < kCullingNodeListCount; ++list)
    {
        const CullingNodeList& nodeList = results.nodeLists[list];
        DynamicArray<int32_t>& indices = results.GetVisibleIndices(list);
        if (indices.capacity() < nodeList.count)
            indices.Reserve(nodeList.count);
        indices.ResizeUninitialized(0);
        if (indices.capacity() < nodeList.count)
            continue;
        int32_t* out = indices.data();
        size_t visible = 0;
        for (size_t k = 0; k < nodeList.count; ++k)
        {
            const Vector3f min = nodeList.bounds[k].GetMin();
            const Vector3f max = nodeList.bounds[k].GetMax();
            if (buffer.IsBoxVisible(&min.x, &max.x, 0))
                out[visible++] = static_cast<int32_t>(k);
        }
        indices.ResizeUninitialized(visible);
        FilterNodeList(indices, nodeList.bounds, nodeList.nodes, parameters, lodMasks.data(), lodMasks.size());
    }
}
