#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

class LODGroup;

constexpr int kMaxLODLevels = 8;

// One enabled LOD group as the per-camera selection reads it, the distances precomputed.
struct LODGroupRecord
{
    Vector3f worldReferencePoint;
    float sqrCullDistance = 0.0f;
    // Distance i = world size / screen-relative height of LOD i.
    float distances[kMaxLODLevels] = {};
    int32_t lodCount = 0;
    // The cross-fade band before a transition, in distance units; 0 for none.
    float fadeWidth = 0.0f;
    LODGroup* group = nullptr;
};

// What the selection needs of a camera.
struct LODCameraParameters
{
    Vector3f position;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    bool orthographic = false;
};

// The enabled LOD groups, one record each; record 0 is reserved (its mask and fade are always 0),
// so that renderers of disabled groups, which carry index 0, are never drawn. Each camera picks
// per group the LODs it draws. Main thread only.
class LODGroupRegistry
{
public:
    LODGroupRegistry();

    int32_t AddGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateGroup(int32_t index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateReferencePoint(int32_t index, const Vector3f& worldReferencePoint);
    // Moves the last record into the group's place; the moved group learns its new index.
    void RemoveGroup(LODGroup& group);

    // One mask and fade per record for one camera; the arrays hold GetRecordCount() entries.
    void ComputeLODMasks(const LODCameraParameters& camera, uint8_t* masks, float* fades) const;

    size_t GetRecordCount() const { return m_Records.size(); }
    const LODGroupRecord& GetRecord(size_t index) const { return m_Records[index]; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }

private:
    DynamicArray<LODGroupRecord> m_Records{kMemDynamicArray};
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;
};

// One per process, from the scene settings class's initialisation to its clean-up.
void CreateLODGroupRegistry();
void DestroyLODGroupRegistry();
bool HasLODGroupRegistry();
LODGroupRegistry& GetLODGroupRegistry();

// The quality level's LOD bias and maximum LOD level; nothing without a registry.
void SetLODBiasOfRegistry(float bias);
void SetMaximumLODLevelOfRegistry(int32_t level);
