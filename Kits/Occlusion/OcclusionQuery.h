#pragma once
// Visibility queries over loaded occlusion data. A camera sees an object when the object's box
// meets the camera's planes and the object's region (its area, or the outside) can be reached
// from the camera's region through open gates. The answer is kept in a visibility record: the
// visible object indices, written into the caller's array, and an occlusion buffer that then
// answers for any other box: hidden only when outside the planes or wholly inside one area the
// camera cannot reach.

#include "Kits/Occlusion/OcclusionData.h"

#include <cstddef>
#include <cstdint>

namespace occlusion
{
// The block the caller gives the query object, and the one it gives each occlusion buffer.
constexpr size_t kQueryBlockSize = 102400;
constexpr size_t kOcclusionBufferSize = 67584;
constexpr size_t kShadowWorkAreaSize = 40975;
// What a query answers when it has no usable data to answer from.
constexpr int32_t kQueryStatusOK = 0;
constexpr int32_t kQueryStatusUnavailable = 5;
constexpr int32_t kQueryStatusBadArgument = 7;
constexpr int kMaxExtraPlanes = 10;
constexpr int kMaxCameraPlanes = 6 + kMaxExtraPlanes;

// A list of indices written into storage the caller owns.
struct IndexList
{
    int32_t* indices = nullptr;
    int32_t capacity = 0;
    int32_t size = 0;

    void Bind(int32_t* storage, int32_t storageCapacity)
    {
        indices = storage;
        capacity = storage != nullptr && storageCapacity > 0 ? storageCapacity : 0;
        size = 0;
    }
};

// Planes as (a, b, c, d), a point p inside when a p.x + b p.y + c p.z + d >= 0.
struct CameraDescriptor
{
    float planes[kMaxCameraPlanes][4] = {};
    int32_t planeCount = 0;
    float position[3] = {};
    int32_t extraPlaneCount = 0;
    float extraPlanes[kMaxExtraPlanes][4] = {};

    void Init();
    // Planes clipping beyond the frustum's six; at most kMaxExtraPlanes are kept.
    void SetExtraPlanes(const float (*extra)[4], int32_t count);
    // The six frustum planes of a column-major world-to-clip matrix, then the extra planes.
    void SetCamera(const float worldToClip[16], const float cameraPosition[3], int32_t optionA, int32_t optionB);
};

// What one query saw, for the boxes the query did not list. Lives in the caller's block.
struct OcclusionBuffer
{
    const Data* data = nullptr;
    int32_t valid = 0;
    int32_t planeCount = 0;
    float planes[kMaxCameraPlanes][4] = {};
    // One bit per region (areas, then the outside) the camera reaches.
    uint32_t reached[(kMaxAreas + 1 + 31) / 32] = {};

    // Option 0 is the only one.
    bool IsBoxVisible(const float min[3], const float max[3], int32_t option) const;
    // Keeps, in place and in order, the indices whose sphere (x, y, z, radius at index * 4) the
    // buffer does not hide.
    void CullSpheres(const float* spheres, int32_t* indices, int32_t& count) const;
};
static_assert(sizeof(OcclusionBuffer) <= kOcclusionBufferSize, "the buffer lives in the caller's block");

// A query's output: the visible objects (into the caller's array), the buffer and, when given,
// the regions reached.
class Visibility
{
public:
    // The buffer is built in the block (at least kOcclusionBufferSize bytes, 16-byte aligned).
    Visibility(IndexList* objects, void* bufferBlock, size_t bufferBlockSize);
    void SetAreaList(IndexList* areas) { m_Areas = areas; }
    IndexList* GetObjectList() const { return m_Objects; }
    IndexList* GetAreaList() const { return m_Areas; }
    OcclusionBuffer* GetBuffer() const { return m_Buffer; }

private:
    IndexList* m_Objects;
    IndexList* m_Areas = nullptr;
    OcclusionBuffer* m_Buffer;
};

// The query object, built in the caller's block over loaded data.
class Query
{
public:
    // Null when the block is too small or misaligned.
    static Query* Construct(void* block, size_t blockSize, const Data* data);
    // The query holds nothing that needs destroying; the caller frees the block.
    static void Destroy(Query* query);

    void SetGateStates(const uint32_t* states) { m_GateStates = states; }
    const uint32_t* GetGateStates() const { return m_GateStates; }
    void SetAuxiliary(const void* object) { m_Auxiliary = object; }
    const Data* GetData() const { return m_Data; }
    // The length of the region list a visibility record may be given.
    int32_t GetAreaListLength() const;

    // kQueryStatusOK, or kQueryStatusUnavailable without usable data (or under the test hook).
    int32_t QueryVisibility(uint32_t flags, Visibility& visibility, const CameraDescriptor& camera);

private:
    explicit Query(const Data* data) : m_Data(data) {}
    int32_t RegionOfPoint(const float point[3]) const;
    void ReachRegions(int32_t start);

    const Data* m_Data;
    const uint32_t* m_GateStates = nullptr;
    const void* m_Auxiliary = nullptr;
    int32_t m_RegionCount = 0;
    uint8_t m_Reached[kMaxAreas + 1] = {};
    int32_t m_Queue[kMaxAreas + 1] = {};
};
static_assert(sizeof(Query) <= kQueryBlockSize, "the query lives in the caller's block");

// Shadow casters for a directional light: static casters are the objects in regions the camera
// reaches (their shadows may fall into view from outside the frustum); dynamic casters the boxes
// the camera's buffer does not hide by region. The work area must hold kShadowWorkAreaSize
// bytes.
int32_t QueryShadowCasters(void* workArea, size_t workAreaSize, const Data* data, const Visibility& camera,
                           const float towardsLight[3], const Box* dynamicBoxes, int32_t dynamicBoxCount,
                           const int32_t* visibleDynamic, int32_t visibleDynamicCount, IndexList& staticCasters,
                           IndexList& dynamicCasters);

// Tests make queries answer kQueryStatusUnavailable.
void SetQueryUnavailableForTesting(bool unavailable);
} // namespace occlusion
