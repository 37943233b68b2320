#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <vector>

class Material;
class Mesh;
class TerrainData;

// A prefab that can be planted as a tree, and how much it bends in the wind.
struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

// One planted tree: where it stands in coordinates normalized to the terrain's size, its scales,
// its two colours and the prototype it is an instance of.
struct TreeInstance
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    ColorRGBA color;
    ColorRGBA lightmapColor;
    int32_t index = 0;
    // Not serialized: the squared distance along the ground from the camera that culled the tree
    // last, read by the sorting and the cross-fade of the tree renderer.
    float squaredDistance = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

// The scripts' TreeInstance is laid out the same, and reaches the engine as it stands.
static_assert(sizeof(TreeInstance) == 36);

// The trees of a terrain data: the prototypes that can be planted and the trees planted (the lists
// are serialized with the details, DetailDatabase), and what the tree renderer draws them with,
// built from the prototypes at run time.
class TreeDatabase
{
public:
    // A prototype made ready to draw: its prefab's mesh, private copies of its materials (one set
    // for the meshes, one on the billboard shader for the imposter), their colours and cutoffs, and
    // the sizes the mesh bounds give. It owns its copies.
    class Prototype
    {
    public:
        Prototype() = default;
        ~Prototype();
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;
        Prototype(Prototype&& other) noexcept;
        Prototype& operator=(Prototype&& other) noexcept;

        // Logs what makes the prefab unusable (with the terrain data or the prefab as context)
        // and keeps what was set before that.
        void Set(const TreePrototype& source, const TerrainData& terrainData, float bendFactor);
        // False when the material's shader has no "BillboardShader" dependency: the imposter copy
        // then keeps the material's own shader. An index outside the lists answers true.
        bool SetMaterial(int32_t index, const Material& material);

        int32_t prefab = 0;
        PPtr<Mesh> mesh;
        std::vector<float> inverseAlphaCutoff;
        std::vector<Material*> materials;
        std::vector<ColorRGBAf> originalMaterialColors;
        std::vector<Material*> imposterMaterials;
        float treeHeight = 1.0f;
        float treeVisibleHeight = 1.0f;
        float treeWidth = 1.0f;
        float treeAspectRatio = 1.0f;
        AABB bounds = AABB::zero;
        float bendFactor = 0.0f;

    private:
        void DeleteMaterials();
    };

    explicit TreeDatabase(TerrainData& owner) : m_TerrainData(&owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    TerrainData& GetTerrainData() const { return *m_TerrainData; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    // One per tree prototype, in their order, after RefreshPrototypes.
    const std::vector<Prototype>& GetPrototypes() const { return m_Prototypes; }

    // Every prototype made anew from the tree prototypes; then the users flush everything.
    void RefreshPrototypes();
    // Positions clamped into the terrain; trees of a prototype that does not exist are removed,
    // one error per such index.
    void ValidateTrees();
    // Every tree put back on the ground after the heights changed.
    void RecalculateTreePositions();
    // Plants the tree on the ground (its y is not used); false, and nothing changes, for a
    // prototype index that does not exist.
    bool AddTree(const TreeInstance& tree);
    // Removes the trees of the prototype (-1: of every prototype) within the radius of the
    // position, both in the terrain's normalized x and z; a tree at the radius goes. Answers how
    // many went; nothing changes and no one hears when none did.
    int32_t RemoveTrees(const Vector2f& position, int32_t prototypeIndex, float radius);

private:
    float GroundHeight(const TreeInstance& tree) const;

    TerrainData* m_TerrainData;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Instances;
    std::vector<Prototype> m_Prototypes;
};
