#pragma once

#include "Modules/Physics/PhysicMaterial.h"

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>

class Heightmap;
class TerrainData;
class VBO;
struct TerrainNeighborLinks;
struct TerrainPatchDrawRecord;

// A terrain collider's place in the list of those whose shapes stand on a heightmap's height
// field: the heightmap rebuilds their shapes when the field is built anew, and unlinks them
// (they live on) when it goes.
class HeightmapColliderLink
{
public:
    HeightmapColliderLink() = default;
    HeightmapColliderLink(const HeightmapColliderLink&) = delete;
    HeightmapColliderLink& operator=(const HeightmapColliderLink&) = delete;

    bool IsLinked() const { return m_Next != this; }
    void Unlink();
    // Builds the collider's shape again on the heightmap's current height field.
    virtual void RebuildShape() = 0;

protected:
    ~HeightmapColliderLink() { Unlink(); }

private:
    friend class Heightmap;
    HeightmapColliderLink* m_Previous = this;
    HeightmapColliderLink* m_Next = this;
};

// The height part of a terrain data: a square grid of 16-bit heights, the world size of a cell
// and of the full height, and for every patch of every level of detail its precomputed
// geometric error and lowest and highest sample. Patches are 17 × 17 samples: level 0 takes every
// sample, level L every 2^L-th, and 2^(levels − L) patches a side tile level L; tables hold the
// levels finest first, each row by row. It answers height and normal queries, fills the vertices
// and strip of a patch, and builds the physics height field that terrain colliders stand on.
//
// Sample (x, z) is at z + x × length; raw 32766 is the full height m_Scale.y.
class Heightmap
{
public:
    // The raw value of the full height.
    static constexpr float kMaxRawHeight = 32766.0f;
    // Samples a side of a patch, and cells.
    static constexpr int32_t kPatchSamples = 17;
    static constexpr int32_t kPatchCells = 16;
    // Levels beyond this cannot be stored (their sample counts overflow any file).
    static constexpr int32_t kMaxLevels = 20;

    explicit Heightmap(TerrainData& owner);
    // Releases the height field through the physics module and unlinks every collider.
    ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    TerrainData& GetTerrainData() const { return *m_TerrainData; }
    // Sample counts along x and z, levels, and the world size of one cell (x, z) and of raw 32766
    // (y). A heightmap whose stored sizes did not fit has 0 samples and no patches.
    int32_t GetWidth() const { return m_Width; }
    int32_t GetLength() const { return m_Height; }
    int32_t GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    bool HasSamples() const { return !m_Heights.empty(); }
    const DynamicArray<int16_t>& GetRawHeights() const { return m_Heights; }
    const DynamicArray<float>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const DynamicArray<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }

    // Authoring: a grid of 16 × 2^levels + 1 samples a side at height 0 (levels clamped to
    // 0..kMaxLevels), every patch marked for its error and bounds to be computed.
    void SetResolution(int32_t levels);
    // Every sample, in storage order; ignored unless the count is the grid's. Marks every patch.
    void SetRawHeights(const int16_t* heights, size_t count);
    void SetScale(const Vector3f& scale) { m_Scale = scale; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material) { m_DefaultPhysicMaterial = material; }

    // World height of a sample above the terrain, indices clamped to the grid; 0 without samples.
    float GetHeight(int32_t x, int32_t z) const;
    // Height at (0..1, 0..1) over the terrain, split along each cell's diagonal from (x, z) to
    // (x + 1, z + 1) as the physics height field splits it. Arguments are not clamped.
    float GetInterpolatedHeight(float normalizedX, float normalizedZ) const;
    Vector3f GetInterpolatedNormal(float normalizedX, float normalizedZ) const;
    // The Sobel normal of a sample, indices clamped.
    Vector3f ComputeNormal(int32_t x, int32_t z) const;
    // The height of a sample that may lie past this terrain's border, read from the neighbour
    // there when the renderer knows one whose terrain data resolves, else clamped.
    float GetHeightAcrossNeighbors(int32_t x, int32_t z, const TerrainNeighborLinks* renderer) const;
    Vector3f ComputeNormalAcrossNeighbors(int32_t x, int32_t z, const TerrainNeighborLinks* renderer) const;
    // The terrain's size: cells × cell size in x and z, the full height in y.
    Vector3f GetSize() const;

    // Patch tables. A patch outside the levels' grids has error 0 and empty bounds.
    // The table index of a patch; -1 for a level outside 0..levels.
    int32_t GetPatchIndex(int32_t px, int32_t pz, int32_t level) const;
    // Patches of all levels; 0 without samples.
    int32_t GetPatchCount() const;
    bool IsPatch(int32_t px, int32_t pz, int32_t level) const;
    float GetMaximumHeightError(int32_t px, int32_t pz, int32_t level) const;
    // Relative to the terrain's position.
    AABB GetPatchBounds(int32_t px, int32_t pz, int32_t level) const;
    // Computes the error and bounds of every patch whose error is +infinity (marked to be
    // computed), and lists their indices in out. A patch's error is the largest height difference
    // between its full-resolution samples and the bilinear interpolation of its level's 17 × 17
    // grid (0 at level 0); its bounds are its grid's lowest and highest sample.
    void RecomputeInvalidPatches(DynamicArray<int32_t>& out);

    // Fills the vertex buffer with the patch's 289 vertices (position, normal and one UV pair
    // read by both texture coordinate sets, 32 bytes apart) and the record with the vertex count
    // and the patch bounds.
    void UpdatePatchMesh(VBO& vbo, TerrainPatchDrawRecord& record, int32_t px, int32_t pz, int32_t level,
                         const TerrainNeighborLinks* renderer) const;
    // Hands the vertex buffer the shared strip of the edge mask and records its index count.
    void UpdatePatchIndices(VBO& vbo, TerrainPatchDrawRecord& record, uint32_t edgeMask) const;

    // The physics height field, built first when missing; null without a physics module.
    PhysicsHeightField* GetNxHeightField();
    // The kit material index of the default physic material; 0 when it does not resolve to one.
    int32_t GetMaterialIndex() const;
    // The height field built or reloaded from the samples, then every linked collider's shape
    // rebuilt on it.
    void UpdatePhysics();
    // The 32-bit samples of the physics height field, one per height in the same order, and their
    // description; false without samples.
    bool BuildHeightFieldDescription(DynamicArray<uint32_t>& samples, HeightFieldDescription& description) const;
    void LinkCollider(HeightmapColliderLink& collider);

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Heights, "m_Heights");
        transfer.Align();
        transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
        transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
        transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Levels, "m_Levels");
        transfer.Transfer(m_Scale, "m_Scale");
        if constexpr (TransferFunction::kIsReading)
            DropSizesThatDoNotFit();
    }

private:
    // The patches of all levels for a level count.
    static int64_t PatchCountOfLevels(int32_t levels);
    // Stored sizes must describe a complete grid with complete tables; anything else would be
    // indexed past its end. Such a heightmap is logged with its sizes and emptied.
    void DropSizesThatDoNotFit();
    void MarkEveryPatch();
    void CreateOrUpdateNxHeightField();
    void ReleaseNxHeightField();
    // Errors and bounds of the marked patches of one level, from the heights as world heights
    // with x running fastest.
    void RecomputeMarkedPatchesOfLevel(int32_t level, const float* heightsAlongX, DynamicArray<int32_t>& out);

    TerrainData* m_TerrainData;
    DynamicArray<int16_t> m_Heights;
    DynamicArray<float> m_PrecomputedError;
    DynamicArray<float> m_MinMaxPatchHeights;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    // The head of the circular list of linked colliders.
    struct ColliderListHead final : HeightmapColliderLink
    {
        void RebuildShape() override {}
    } m_TerrainColliders;
    PhysicsHeightField* m_NxHeightField = nullptr;
};
