#include "Modules/Terrain/TreeDatabase.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace
{
// Hidden, not saved and not unloaded with the scene: the copies belong to the prototype.
constexpr int32_t kCopyHideFlags = 13;

// Into 0..1; a file's NaN becomes 0, so that no tree stands nowhere.
float ClampToTerrain(float value)
{
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

void ReportTreeWarning(const std::string& message, int32_t context)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, context);
}
} // namespace

TreeDatabase::Prototype::~Prototype()
{
    DeleteMaterials();
}

TreeDatabase::Prototype::Prototype(Prototype&& other) noexcept
{
    *this = std::move(other);
}

TreeDatabase::Prototype& TreeDatabase::Prototype::operator=(Prototype&& other) noexcept
{
    if (this == &other)
        return *this;
    DeleteMaterials();
    prefab = other.prefab;
    mesh = other.mesh;
    inverseAlphaCutoff = std::move(other.inverseAlphaCutoff);
    materials = std::move(other.materials);
    originalMaterialColors = std::move(other.originalMaterialColors);
    imposterMaterials = std::move(other.imposterMaterials);
    treeHeight = other.treeHeight;
    treeVisibleHeight = other.treeVisibleHeight;
    treeWidth = other.treeWidth;
    treeAspectRatio = other.treeAspectRatio;
    bounds = other.bounds;
    bendFactor = other.bendFactor;
    other.materials.clear();
    other.imposterMaterials.clear();
    return *this;
}

void TreeDatabase::Prototype::DeleteMaterials()
{
    for (std::vector<Material*>* copies : {&materials, &imposterMaterials})
    {
        for (Material*& copy : *copies)
        {
            if (copy != nullptr)
                DeleteObject(copy);
            copy = nullptr;
        }
    }
}

void TreeDatabase::Prototype::Set(const TreePrototype& source, const TerrainData& terrainData, float bend)
{
    prefab = source.prefab.GetInstanceID();
    GameObject* gameObject = ResolveObjectOfClass(source.prefab);
    if (gameObject == nullptr)
    {
        ReportLogMessage(FormatString("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                                      "instance of the %s asset in a scene and make it reference only tree prefabs "
                                      "that exist.",
                                      terrainData.GetName().c_str())
                             .c_str(),
                         0, "", 0, kLogModeError, terrainData.GetInstanceID());
        return;
    }
    const std::string treeName = std::string("The tree ") + gameObject->GetName();
    auto* filter = static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(MeshFilter::kClassID));
    auto* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(Renderer::kClassID));
    Mesh* prefabMesh = filter != nullptr ? ResolveObjectOfClass(filter->GetSharedMeshPPtr()) : nullptr;
    if (prefabMesh == nullptr || renderer == nullptr)
    {
        ReportTreeWarning(treeName + " couldn't be instanced because the prefab contains no valid mesh renderer",
                          gameObject->GetInstanceID());
        return;
    }
    mesh = filter->GetSharedMeshPPtr();

    const int32_t count = renderer->GetMaterialCount();
    std::vector<Material*> sources(size_t(std::max(count, 0)), nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        sources[size_t(i)] = ResolveObjectOfClass(renderer->GetMaterial(i));
        if (sources[size_t(i)] == nullptr)
        {
            ReportTreeWarning(treeName + " couldn't be instanced because one of the materials is missing",
                              gameObject->GetInstanceID());
            return;
        }
    }

    DeleteMaterials();
    materials.assign(sources.size(), nullptr);
    imposterMaterials.assign(sources.size(), nullptr);
    originalMaterialColors.assign(sources.size(), ColorRGBAf());
    inverseAlphaCutoff.assign(sources.size(), 0.0f);
    for (int32_t i = 0; i < count; ++i)
        if (!SetMaterial(i, *sources[size_t(i)]))
            ReportTreeWarning(treeName + " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                                         "will not work correctly.",
                              gameObject->GetInstanceID());

    bounds = prefabMesh->GetLocalAABB();
    const Vector3f& c = bounds.m_Center;
    const Vector3f& e = bounds.m_Extent;
    treeHeight = 2.0f * e.y;
    treeVisibleHeight = c.y + e.y;
    const float reach = std::max({std::abs(c.x - e.x), std::abs(c.x + e.x), std::abs(c.z - e.z), std::abs(c.z + e.z)});
    treeWidth = 1.9f * reach;
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = bend;
}

bool TreeDatabase::Prototype::SetMaterial(int32_t index, const Material& source)
{
    if (index < 0 || size_t(index) >= materials.size())
        return true;
    const auto at = size_t(index);
    // The property queries are not const: they may build the material's property sheet first.
    Material& material = const_cast<Material&>(source);
    static const int32_t color = FastPropertyName::FromString("_Color");
    static const int32_t cutoff = FastPropertyName::FromString("_Cutoff");
    originalMaterialColors[at] = material.HasProperty(color) ? material.GetColor(color) : ColorRGBAf(1, 1, 1, 1);
    inverseAlphaCutoff[at] = material.HasProperty(cutoff) ? 0.5f / material.GetFloat(cutoff) : 1.0f;

    for (Material** copy : {&materials[at], &imposterMaterials[at]})
    {
        if (*copy != nullptr)
            DeleteObject(*copy);
        *copy = Material::CreateFromMaterial(source, kCopyHideFlags);
    }
    Shader* shader = imposterMaterials[at]->GetShader();
    Shader* billboard = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboard == nullptr)
        return false;
    imposterMaterials[at]->SetShader(billboard);
    return true;
}

void TreeDatabase::RefreshPrototypes()
{
    m_Prototypes.clear();
    m_Prototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_Prototypes[i].Set(m_TreePrototypes[i], *m_TerrainData, m_TreePrototypes[i].bendFactor);
    m_TerrainData->NotifyUsers(kTerrainFlushEverythingImmediately);
}

void TreeDatabase::ValidateTrees()
{
    const auto prototypeCount = int32_t(m_TreePrototypes.size());
    std::set<int32_t> badIndices;
    auto kept = m_Instances.begin();
    for (TreeInstance& tree : m_Instances)
    {
        tree.position.x = ClampToTerrain(tree.position.x);
        tree.position.y = ClampToTerrain(tree.position.y);
        tree.position.z = ClampToTerrain(tree.position.z);
        if (tree.index < 0 || tree.index >= prototypeCount)
        {
            badIndices.insert(tree.index);
            continue;
        }
        *kept++ = tree;
    }
    m_Instances.erase(kept, m_Instances.end());
    for (int32_t index : badIndices)
        ReportLogMessage(FormatString("Tree removed: invalid prototype index %d", int(index)).c_str(), 0, "", 0,
                         kLogModeError, 0);
}

float TreeDatabase::GroundHeight(const TreeInstance& tree) const
{
    const Heightmap& heightmap = m_TerrainData->GetHeightmap();
    const float height = heightmap.GetSize().y;
    // A flat terrain of no height keeps every tree at its foot.
    return height != 0.0f ? heightmap.GetInterpolatedHeight(tree.position.x, tree.position.z) / height : 0.0f;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = GroundHeight(tree);
    ValidateTrees();
    m_TerrainData->NotifyUsers(kTerrainTreeInstances);
}

bool TreeDatabase::AddTree(const TreeInstance& tree)
{
    if (tree.index < 0 || tree.index >= int32_t(m_TreePrototypes.size()))
    {
        ReportLogMessage(FormatString("Cannot add tree instance: invalid prototype index %d", int(tree.index)).c_str(),
                         0, "", 0, kLogModeError, 0);
        return false;
    }
    m_Instances.push_back(tree);
    m_Instances.back().position.y = GroundHeight(m_Instances.back());
    ValidateTrees();
    m_TerrainData->NotifyUsers(kTerrainTreeInstances);
    return true;
}

int32_t TreeDatabase::RemoveTrees(const Vector2f& position, int32_t prototypeIndex, float radius)
{
    const float squaredRadius = radius * radius;
    const size_t before = m_Instances.size();
    std::vector<TreeInstance> survivors;
    survivors.reserve(before);
    for (const TreeInstance& tree : m_Instances)
    {
        const float dx = tree.position.x - position.x;
        const float dz = tree.position.z - position.y;
        const bool otherPrototype = prototypeIndex != -1 && tree.index != prototypeIndex;
        if (otherPrototype || squaredRadius < dx * dx + dz * dz)
            survivors.push_back(tree);
    }
    const auto removed = int32_t(before - survivors.size());
    if (removed == 0)
        return 0;
    m_Instances = std::move(survivors);
    ValidateTrees();
    m_TerrainData->NotifyUsers(kTerrainTreeInstances);
    return removed;
}
