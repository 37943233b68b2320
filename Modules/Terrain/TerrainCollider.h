#pragma once

#include "Modules/Physics/Collider.h"
#include "Modules/Terrain/Heightmap.h"

#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class NxShape;
class TerrainData;

// The 3D physics collider of a terrain: a height-field shape of its terrain data's heightmap at
// the game object's position, never rotated or scaled by the transform, with the heightmap's
// hole material (1) left out of contacts and ray casts; in play mode also one static capsule per
// tree whose prototype's prefab carries a capsule collider. It has no material of its own: the
// height field's samples carry the heightmap's. The heightmap rebuilds the shape whenever it
// builds its height field anew; the terrain data's destruction notice takes it away.
class TerrainCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 154;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "TerrainCollider";
    static constexpr bool kIsAbstract = false;
    // The kit material that stands for a hole in the height field.
    static constexpr uint16_t kHoleMaterial = 1;
    static constexpr const char* kTreeCollidersFailed =
        "Could not create tree colliders. Maybe there are more Trees then PhysX can handle?";

    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);
    // Its shape and its trees go with it, whether or not it was deactivated first.
    ~TerrainCollider() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Align();
        transfer.Transfer(m_TerrainData, "m_TerrainData");
        transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
    }

    static void RegisterClassCallbacks();
    static void InitializeClass();

    bool SupportsMaterial() const override { return false; }
    // The height field shape and the tree capsules, built anew.
    void Create(const Object* ignoreBody) override;
    // The transform's scale never reaches the shape.
    void ScaleChanged() override {}
    // The shape, every tree capsule and the place in the heightmap's collider list.
    void Cleanup() override;
    bool ComputeRelativePose(Transform& own, Transform& body, NxPose& pose) override;
    void TransformChanged(int32_t mask) override;
    void UpdateStaticPose() override;

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    // Builds the shape on the new terrain data while the collider is active and enabled; the same
    // data again changes nothing.
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    const std::vector<NxShape*>& GetTreeColliderShapes() const { return m_TreeColliderShapes; }
    bool IsLinkedToHeightmap() const { return m_HeightmapLink.IsLinked(); }

    // "OnTerrainChanged": exactly WillBeDestroyed takes the shape and the trees away.
    void OnTerrainChanged(int32_t flags);

private:
    struct HeightmapLink final : HeightmapColliderLink
    {
        explicit HeightmapLink(TerrainCollider& owner) : collider(&owner) {}
        void RebuildShape() override { collider->Create(nullptr); }
        TerrainCollider* collider;
    };

    // Identity rotation at the game object's world position.
    NxPose WorldPose();
    void CreateTreeColliders(const TerrainData& terrainData, const Vector3f& terrainSize);
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    HeightmapLink m_HeightmapLink{*this};
    std::vector<NxShape*> m_TreeColliderShapes;
};
