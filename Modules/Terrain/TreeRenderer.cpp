#include "Modules/Terrain/TreeRenderer.h"

#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TreeBillboardImposter.h"
#include "Modules/Terrain/TreeDatabase.h"
#include "Modules/Terrain/TreeMeshIntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Renderers/PerlinNoise.h"
#include "Runtime/Renderers/WindZone.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace
{
constexpr int32_t kBillboardMaterialHideFlags = 13;
constexpr int32_t kBillboardMeshHideFlags = 4;
constexpr int32_t kArenaBlockSize = 8192;
constexpr int32_t kMaximumTreeLights = 4;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// A lightmapped terrain's trees take the lightmap slot that lights them by the terrain's lightmap
// colours alone.
constexpr int32_t kTreeLightmapIndex = 254;

int32_t Name(const char* name)
{
    return FastPropertyName::FromString(name);
}

void SetTexture(Material& material, RenderTexture* texture)
{
    static const int32_t mainTex = Name("_MainTex");
    if (material.HasProperty(mainTex))
        material.SetTexture(mainTex, texture);
}

float HorizontalSquaredDistance(const Vector3f& a, const Vector3f& b)
{
    const float x = a.x - b.x;
    const float z = a.z - b.z;
    return x * x + z * z;
}

float HorizontalSquaredDistance(const AABB& box, const Vector3f& point)
{
    const Vector3f low = box.GetMin();
    const Vector3f high = box.GetMax();
    const float x = std::max({low.x - point.x, 0.0f, point.x - high.x});
    const float z = std::max({low.z - point.z, 0.0f, point.z - high.z});
    return x * x + z * z;
}

constexpr Vector3f kSortDirections[9] = {
    {-1.0f, 0.0f, 1.0f},  {0.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 1.0f},
    {-1.0f, 0.0f, 0.0f},  {0.0f, 0.0f, 0.0f},  {1.0f, 0.0f, 0.0f},
    {-1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f},
};
constexpr int32_t kUnsortedDirection = 4;

// Which of the nine regions around the box the camera is in: columns by x, rows by z.
int32_t SortDirection(const AABB& box, const Vector3f& camera)
{
    const Vector3f low = box.GetMin();
    const Vector3f high = box.GetMax();
    const int32_t column = camera.x > high.x ? 2 : camera.x > low.x ? 1 : 0;
    const int32_t row = camera.z > high.z ? 0 : camera.z > low.z ? 3 : 6;
    return column + row;
}

ColorRGBA Multiply(const ColorRGBA& a, const ColorRGBA& b)
{
    const auto channel = [](uint8_t x, uint8_t y) {
        return uint8_t(std::lround(float(x) / 255.0f * (float(y) / 255.0f) * 255.0f));
    };
    return ColorRGBA{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// Builds a renderer's property values in its record layout.
class PropertyWriter
{
public:
    PropertyWriter(std::vector<CustomPropertyRecord>& records, std::vector<float>& values)
        : m_Records(records), m_Values(values)
    {
        records.clear();
        values.clear();
    }
    void Add(int32_t name, uint8_t rows, uint8_t columns, const float* data)
    {
        m_Records.push_back(CustomPropertyRecord{name, rows, columns, int32_t(m_Values.size())});
        m_Values.insert(m_Values.end(), data, data + rows * columns);
    }
    void Vector(int32_t name, float x, float y, float z, float w)
    {
        const float data[4] = {x, y, z, w};
        Add(name, 1, 4, data);
    }
    void Float(int32_t name, float value) { Add(name, 1, 1, &value); }
    void Matrix(int32_t name, const Matrix4x4f& matrix) { Add(name, 4, 4, matrix.GetPtr()); }
    void Color(int32_t name, const ColorRGBAf& color)
    {
        if (IsLinearColorSpace())
            Vector(name, GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b),
                   color.a);
        else
            Vector(name, color.r, color.g, color.b, color.a);
    }
    void ApplyTo(IntermediateRenderer& renderer) const
    {
        renderer.SetPropertyStorage(m_Records.data(), int32_t(m_Records.size()), m_Values.data(),
                                    int32_t(m_Values.size()));
        renderer.SetCustomProperties(&renderer.GetPropertyStorage());
    }

private:
    std::vector<CustomPropertyRecord>& m_Records;
    std::vector<float>& m_Values;
};

float LinearChannel(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}
} // namespace

TreeRenderer::TreeRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    m_Space.position = position;
    TreeDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    const std::vector<TreeDatabase::Prototype>& prototypes = database->GetPrototypes();
    // Without a drawable prototype the renderer draws nothing; the terrain makes a new one when
    // trees arrive.
    if (std::none_of(prototypes.begin(), prototypes.end(),
                     [](const TreeDatabase::Prototype& prototype) { return !prototype.materials.empty(); }))
        return;
    m_Space.database = database;
    m_Space.size = database->GetTerrainData().GetHeightmap().GetSize();
    m_Arena = std::make_unique<BlockPool>(int32_t(sizeof(TreeMeshIntermediateRenderer)), kArenaBlockSize, kMemTerrain);
    CreateImposter();

    Shader* shader = FindShaderByName("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ReportLogMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, "", 0, kLogModeError, 0);
        shader = FindShaderByName("Diffuse");
    }
    m_BillboardMaterial = Material::CreateWithShader(shader, kBillboardMaterialHideFlags);
    if (m_BillboardMaterial != nullptr)
        SetTexture(*m_BillboardMaterial, m_Imposter->GetTexture());

    if (!database->GetInstances().empty())
    {
        RebuildCells();
        for (size_t i = 0; i < database->GetInstances().size(); ++i)
            CreateTreeRenderers(int32_t(i));
    }
}

TreeRenderer::~TreeRenderer()
{
    for (TreeCell* cell : m_VisibleCells)
        cell->DropBillboardMesh();
    if (m_DynamicBillboardMesh != nullptr)
        DeleteObject(m_DynamicBillboardMesh);
    if (m_BillboardMaterial != nullptr)
        DeleteObject(m_BillboardMaterial);
    DestroyTreeRenderers();
}

TreeDatabase* TreeRenderer::GetDatabase() const
{
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    return terrainData != nullptr ? &terrainData->GetTreeDatabase() : nullptr;
}

void TreeRenderer::CreateImposter()
{
    m_Imposter = std::make_unique<TreeBillboardImposter>(*m_Space.database);
}

void TreeRenderer::RebuildCells()
{
    std::vector<int32_t> all(m_Space.database->GetInstances().size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int32_t(i);
    m_Root = BuildTreeCells(m_Space, std::move(all));
}

void TreeRenderer::CreateTreeRenderers(int32_t tree)
{
    m_Ranges.push_back(RendererRange{});
    const TreeInstance& instance = m_Space.database->GetInstances()[size_t(tree)];
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Space.database->GetPrototypes();
    if (instance.index < 0 || size_t(instance.index) >= prototypes.size())
        return;
    const TreeDatabase::Prototype& prototype = prototypes[size_t(instance.index)];
    Mesh* mesh = ResolveObjectOfClass(prototype.mesh);
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Space.WorldPosition(instance));
    // Scaled about the bottom of the bounds, which stays on the ground.
    AABB local = mesh->GetLocalAABB();
    local.m_Center.y += local.m_Extent.y * (instance.heightScale - 1.0f);
    local.m_Extent.x *= instance.widthScale;
    local.m_Extent.y *= instance.heightScale;
    local.m_Extent.z *= instance.widthScale;
    const int32_t count = std::min(int32_t(prototype.materials.size()), int32_t(mesh->GetSubMeshCount()));
    m_Ranges.back() = RendererRange{int32_t(m_Nodes.size()), count};
    for (int32_t i = 0; i < count; ++i)
    {
        void* block = m_Arena->Allocate(sizeof(TreeMeshIntermediateRenderer));
        if (block == nullptr)
        {
            m_Ranges.back().count = i;
            return;
        }
        auto* renderer = new (block) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, local, PPtr<Material>(prototype.materials[size_t(i)]), 0, false, false,
                             i);
        m_Renderers.push_back(renderer);
        RendererNode node;
        node.renderer = renderer;
        node.layer = 0;
        node.occlusionObjectIndex = -1;
        m_Nodes.push_back(node);
        m_Bounds.push_back(renderer->GetWorldAABB());
    }
}

void TreeRenderer::DestroyTreeRenderers()
{
    for (TreeMeshIntermediateRenderer* renderer : m_Renderers)
        renderer->~TreeMeshIntermediateRenderer();
    m_Renderers.clear();
    if (m_Arena != nullptr)
        m_Arena = std::make_unique<BlockPool>(int32_t(sizeof(TreeMeshIntermediateRenderer)), kArenaBlockSize,
                                              kMemTerrain);
    m_Nodes.clear();
    m_Bounds.clear();
    m_Ranges.clear();
    m_MeshTrees.clear();
}

std::vector<TreeMeshIntermediateRenderer*> TreeRenderer::GetTreeRenderers(int32_t tree) const
{
    std::vector<TreeMeshIntermediateRenderer*> found;
    if (tree < 0 || size_t(tree) >= m_Ranges.size() || m_Ranges[size_t(tree)].first < 0)
        return found;
    const RendererRange& range = m_Ranges[size_t(tree)];
    for (int32_t i = 0; i < range.count; ++i)
        found.push_back(m_Renderers[size_t(range.first + i)]);
    return found;
}

void TreeRenderer::InjectTree()
{
    if (m_Space.database == nullptr || GetDatabase() == nullptr)
        return;
    const auto tree = int32_t(m_Space.database->GetInstances().size()) - 1;
    if (tree < 0)
        return;
    if (m_Root == nullptr || !InsertTreeIntoCells(*m_Root, m_Space, tree))
    {
        m_VisibleCells.clear();
        RebuildCells();
    }
    CreateTreeRenderers(tree);
}

void TreeRenderer::ReloadTrees()
{
    if (m_Space.database == nullptr || GetDatabase() == nullptr)
        return;
    m_VisibleCells.clear();
    if (m_Space.database->GetInstances().empty())
        m_Root.reset();
    else
        RebuildCells();
    DestroyTreeRenderers();
    for (size_t i = 0; i < m_Space.database->GetInstances().size(); ++i)
        CreateTreeRenderers(int32_t(i));
}

void TreeRenderer::Render(Camera& camera, const DynamicArray<Light*>& lights, int32_t layer, float billboardDistance,
                          float treeDistance, float crossFadeLength)
{
    if (m_Root == nullptr || m_Space.database == nullptr || GetDatabase() == nullptr)
        return;
    if (m_Imposter->IsSupported() != RenderTexture::IsUsable())
    {
        CreateImposter();
        if (m_BillboardMaterial != nullptr)
            SetTexture(*m_BillboardMaterial, m_Imposter->GetTexture());
    }
    const bool billboards = m_Imposter->IsSupported();
    if (billboards)
    {
        billboardDistance = std::min(billboardDistance, treeDistance);
        m_CrossFade = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - billboardDistance);
    }
    else
    {
        m_CrossFade = 0.0f;
        treeDistance = billboardDistance;
    }
    m_SquaredTreeDistance = treeDistance * treeDistance;
    m_FullMeshDistance = billboardDistance + m_CrossFade;
    m_SquaredFullMeshDistance = m_FullMeshDistance * m_FullMeshDistance;

    const Vector3f cameraPosition = camera.GetPosition();
    Transform* cameraTransform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    const Vector3f cameraForward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1))
                                                              : Vector3f(0.0f, 0.0f, 1.0f);
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), m_Frustum);

    m_PreviousCells.swap(m_VisibleCells);
    for (TreeCell* cell : m_PreviousCells)
        if (cell->visibility == 1)
            cell->visibility = -1;
    m_VisibleCells.clear();
    m_MeshTrees.clear();
    m_DynamicBillboards.clear();
    CullCell(*m_Root, cameraPosition);
    for (TreeCell* cell : m_PreviousCells)
        if (cell->visibility == -1)
            cell->DropBillboardMesh();
    m_PreviousCells.clear();

    const std::vector<TreeInstance>& instances = m_Space.database->GetInstances();
    std::stable_sort(m_DynamicBillboards.begin(), m_DynamicBillboards.end(), [&](int32_t a, int32_t b) {
        return instances[size_t(a)].squaredDistance > instances[size_t(b)].squaredDistance;
    });

    SetLights(lights);
    if (const RenderSettings* settings = GetRenderSettingsIfExists())
    {
        settings->ApplyFog();
        settings->ApplyAmbient();
    }
    if (billboards)
    {
        if (m_Imposter->UpdateImposters(camera) && m_BillboardMaterial != nullptr)
            SetTexture(*m_BillboardMaterial, m_Imposter->GetTexture());
        SetBillboardProperties(cameraPosition);
    }
    DrawBillboards(camera, layer);
    SetUpMeshTrees(cameraForward, layer);
}

void TreeRenderer::CullCell(TreeCell& cell, const Vector3f& camera)
{
    const float cellDistance = HorizontalSquaredDistance(cell.bounds, camera);
    if (cellDistance > m_SquaredTreeDistance)
        return;
    if (!cell.IsLeaf())
    {
        if (cell.split.GetDistanceToPoint(camera) > 0.0f)
        {
            CullCell(*cell.negative, camera);
            CullCell(*cell.positive, camera);
        }
        else
        {
            CullCell(*cell.positive, camera);
            CullCell(*cell.negative, camera);
        }
        return;
    }
    std::vector<TreeInstance>& instances = m_Space.database->GetInstances();
    if (cellDistance <= m_SquaredFullMeshDistance)
    {
        for (int32_t index : cell.trees)
        {
            TreeInstance& tree = instances[size_t(index)];
            const float distance = HorizontalSquaredDistance(m_Space.WorldPosition(tree), camera);
            tree.squaredDistance = distance;
            if (distance >= m_SquaredTreeDistance)
                continue;
            // A tree beyond the mesh range that is out of view goes to the mesh list, whose
            // distance filter drops it.
            if (distance < m_SquaredFullMeshDistance || !AABBInsideFrustum(m_Space.ScaledBounds(tree), m_Frustum))
                m_MeshTrees.push_back(index);
            else
                m_DynamicBillboards.push_back(index);
        }
        return;
    }
    if (!AABBInsideFrustum(cell.bounds, m_Frustum))
        return;
    cell.wantedSortDirection = SortDirection(cell.bounds, camera);
    if (cell.visibility == 0)
    {
        if (cell.billboardMesh != nullptr)
            DeleteObject(cell.billboardMesh);
        cell.billboardMesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemTerrain);
        cell.billboardMesh->SetHideFlags(kBillboardMeshHideFlags);
        cell.billboardMesh->SetName("tree billboard");
        BuildBillboardVertices(*cell.billboardMesh, cell.trees);
        cell.sortDirection = -1;
    }
    cell.visibility = 1;
    m_VisibleCells.push_back(&cell);
    if (cell.wantedSortDirection != cell.sortDirection)
    {
        cell.sortDirection = cell.wantedSortDirection;
        SortCellBillboards(cell);
    }
}

void TreeRenderer::BuildBillboardVertices(Mesh& mesh, const std::vector<int32_t>& trees)
{
    const std::vector<TreeInstance>& instances = m_Space.database->GetInstances();
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Space.database->GetPrototypes();
    const std::vector<Rectf>& areas = m_Imposter->GetAreas();
    const size_t count = trees.size() * 4;
    m_Positions.resize(count);
    m_Colors.resize(count);
    m_UV0.resize(count);
    m_UV1.resize(count);
    MinMaxAABB bounds;
    bounds.Init();
    for (size_t t = 0; t < trees.size(); ++t)
    {
        const TreeInstance& tree = instances[size_t(trees[t])];
        const size_t v = t * 4;
        const Vector3f world = m_Space.WorldPosition(tree);
        const bool known = tree.index >= 0 && size_t(tree.index) < prototypes.size();
        const TreeDatabase::Prototype* prototype = known ? &prototypes[size_t(tree.index)] : nullptr;
        const Rectf area = known && size_t(tree.index) < areas.size() ? areas[size_t(tree.index)] : Rectf();
        const float height = prototype != nullptr ? prototype->treeHeight : 0.0f;
        const float visible = prototype != nullptr ? prototype->treeVisibleHeight : 0.0f;
        const float width = prototype != nullptr ? prototype->treeWidth : 0.0f;
        const float side = std::max(height, width);
        const float s = 0.5f * tree.widthScale * side;
        const float h = 0.5f * tree.widthScale * width;
        const float pad = 0.5f * (side - height);
        const float bottom = -tree.heightScale * ((height - visible) + pad);
        const float top = tree.heightScale * (visible + pad);
        const ColorRGBA color = Multiply(tree.color, tree.lightmapColor);
        for (size_t corner = 0; corner < 4; ++corner)
        {
            m_Positions[v + corner] = world;
            m_Colors[v + corner] = color;
        }
        m_UV0[v + 0] = Vector2f(area.x, -s);
        m_UV0[v + 1] = Vector2f(area.x + area.width, -s);
        m_UV0[v + 2] = Vector2f(area.x, s);
        m_UV0[v + 3] = Vector2f(area.x + area.width, s);
        m_UV1[v + 0] = Vector2f(-h, bottom);
        m_UV1[v + 1] = Vector2f(h, bottom);
        m_UV1[v + 2] = Vector2f(-h, top);
        m_UV1[v + 3] = Vector2f(h, top);
        const Vector3f center(world.x, world.y + tree.heightScale * (visible - 0.5f * height), world.z);
        const Vector3f extent(0.5f * tree.widthScale * width, 0.5f * tree.heightScale * height,
                              0.5f * tree.widthScale * width);
        bounds.Encapsulate(center - extent);
        bounds.Encapsulate(center + extent);
    }
    const auto vertices = uint32_t(count);
    mesh.SetVertices(m_Positions.data(), vertices);
    mesh.SetColors32(m_Colors.data(), vertices);
    mesh.SetUV(0, m_UV0.data(), vertices);
    mesh.SetUV(1, m_UV1.data(), vertices);
    mesh.SetBounds(bounds.ToAABB());
}

namespace
{
void AppendQuad(std::vector<uint16_t>& indices, size_t quad)
{
    const auto first = uint16_t(quad * 4);
    for (uint16_t corner : {0, 1, 2, 2, 1, 3})
        indices.push_back(uint16_t(first + corner));
}
} // namespace

void TreeRenderer::SortCellBillboards(TreeCell& cell)
{
    if (cell.billboardMesh == nullptr)
        return;
    m_Indices.clear();
    if (cell.sortDirection == kUnsortedDirection)
    {
        for (size_t quad = 0; quad < cell.trees.size(); ++quad)
            AppendQuad(m_Indices, quad);
    }
    else
    {
        const Vector3f& direction = kSortDirections[cell.sortDirection];
        const std::vector<TreeInstance>& instances = m_Space.database->GetInstances();
        m_SortKeys.clear();
        for (size_t quad = 0; quad < cell.trees.size(); ++quad)
            m_SortKeys.emplace_back(Dot(direction, instances[size_t(cell.trees[quad])].position), int32_t(quad));
        std::stable_sort(m_SortKeys.begin(), m_SortKeys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& key : m_SortKeys)
            AppendQuad(m_Indices, size_t(key.second));
    }
    cell.billboardMesh->SetSubMeshIndices(m_Indices.data(), uint32_t(m_Indices.size()), 0, MeshTopology::Triangles,
                                          Mesh::kIndices16Bit | Mesh::kIndicesNoBounds);
}

void TreeRenderer::SetLights(const DynamicArray<Light*>& lights) const
{
    static const int32_t directions[kMaximumTreeLights] = {
        Name("_TerrainTreeLightDirections0"), Name("_TerrainTreeLightDirections1"),
        Name("_TerrainTreeLightDirections2"), Name("_TerrainTreeLightDirections3")};
    static const int32_t colors[kMaximumTreeLights] = {Name("_TerrainTreeLightColors0"), Name("_TerrainTreeLightColors1"),
                                                       Name("_TerrainTreeLightColors2"), Name("_TerrainTreeLightColors3")};
    ShaderPropertySheet& globals = GetGlobalShaderProperties();
    const int32_t used = std::min(int32_t(lights.size()), kMaximumTreeLights);
    const bool linear = IsLinearColorSpace();
    for (int32_t j = 0; j < used; ++j)
    {
        Light& light = *lights[size_t(j)];
        Transform* transform = light.GetGameObject() != nullptr ? light.GetGameObject()->GetTransform() : nullptr;
        const Vector3f forward = transform != nullptr ? RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 0, 1))
                                                      : Vector3f(0.0f, 0.0f, 1.0f);
        globals.SetVectorComponents(directions[j], -forward.x, -forward.y, -forward.z, 0.0f);
        ColorRGBAf color = light.GetColor();
        if (linear)
            color = ColorRGBAf(LinearChannel(color.r), LinearChannel(color.g), LinearChannel(color.b), color.a);
        const float intensity = light.GetIntensity();
        globals.SetVectorComponents(colors[j], color.r * intensity, color.g * intensity, color.b * intensity,
                                    color.a * intensity);
    }
    for (int32_t j = used; j < kMaximumTreeLights; ++j)
        globals.SetVectorComponents(colors[j], 0.0f, 0.0f, 0.0f, 0.0f);
}

void TreeRenderer::SetBillboardProperties(const Vector3f& cameraPosition)
{
    static const int32_t right = Name("_TreeBillboardCameraRight");
    static const int32_t up = Name("_TreeBillboardCameraUp");
    static const int32_t front = Name("_TreeBillboardCameraFront");
    static const int32_t position = Name("_TreeBillboardCameraPos");
    static const int32_t distances = Name("_TreeBillboardDistances");
    float offset = 0.0f;
    float squash = 0.0f;
    m_Imposter->GetPitchFactors(offset, squash);
    const Vector4f& r = m_Imposter->GetCameraRight();
    const Vector4f& u = m_Imposter->GetCameraUp();
    const Vector4f& f = m_Imposter->GetCameraFront();
    PropertyWriter block(m_BillboardRecords, m_BillboardValues);
    block.Vector(right, r.x, r.y, r.z, 0.0f);
    block.Vector(up, u.x, u.y, u.z, squash);
    block.Vector(front, f.x, f.y, f.z, 0.0f);
    block.Vector(position, cameraPosition.x, cameraPosition.y, cameraPosition.z, offset);
    block.Vector(distances, m_SquaredTreeDistance, 0.0f, 0.0f, 0.0f);
    m_BillboardBlock = CustomPropertyBlock{m_BillboardRecords.data(), int32_t(m_BillboardRecords.size()),
                                           m_BillboardValues.data(), int32_t(m_BillboardValues.size())};
}

void TreeRenderer::DrawBillboards(Camera& camera, int32_t layer)
{
    if (!m_Imposter->IsSupported() || m_BillboardMaterial == nullptr)
        return;
    const Matrix4x4f identity;
    const auto draw = [&](Mesh* mesh) {
        MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
            identity, mesh, PPtr<Material>(m_BillboardMaterial), layer, true, true, 0, &camera);
        // The block stays as it is until this renderer's next frame, after the camera drew these;
        // pointing at it spares every pooled renderer a copy of its own.
        if (renderer != nullptr)
            renderer->SetCustomProperties(&m_BillboardBlock);
    };
    for (TreeCell* cell : m_VisibleCells)
        if (cell->billboardMesh != nullptr)
            draw(cell->billboardMesh);
    if (m_DynamicBillboards.empty())
        return;
    if (m_DynamicBillboardMesh == nullptr)
    {
        m_DynamicBillboardMesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemTerrain);
        m_DynamicBillboardMesh->SetHideFlags(kBillboardMeshHideFlags);
        m_DynamicBillboardMesh->MarkDynamic();
    }
    // Fewer quads than last frame: the old indices would name vertices about to go.
    m_DynamicBillboardMesh->SetSubMeshIndices(nullptr, 0, 0, MeshTopology::Triangles, Mesh::kIndices16Bit);
    BuildBillboardVertices(*m_DynamicBillboardMesh, m_DynamicBillboards);
    m_Indices.clear();
    for (size_t quad = 0; quad < m_DynamicBillboards.size(); ++quad)
        AppendQuad(m_Indices, quad);
    m_DynamicBillboardMesh->SetSubMeshIndices(m_Indices.data(), uint32_t(m_Indices.size()), 0,
                                              MeshTopology::Triangles, Mesh::kIndices16Bit | Mesh::kIndicesNoBounds);
    draw(m_DynamicBillboardMesh);
}

void TreeRenderer::SetUpMeshTrees(const Vector3f& cameraForward, int32_t layer)
{
    std::vector<TreeInstance>& instances = m_Space.database->GetInstances();
    std::erase_if(m_MeshTrees,
                  [&](int32_t tree) { return !(instances[size_t(tree)].squaredDistance < m_SquaredFullMeshDistance); });
    const TimeManager* time = GetTimeManagerIfExists();
    const auto t = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    float squash = 1.0f;
    if (m_Imposter->IsSupported())
    {
        float offset = 0.0f;
        m_Imposter->GetPitchFactors(offset, squash);
    }
    static const int32_t bendName = Name("_TerrainEngineBendTree");
    static const int32_t colorName = Name("_Color");
    static const int32_t cutoffName = Name("_Cutoff");
    static const int32_t scaleName = Name("_Scale");
    static const int32_t squashNormalName = Name("_SquashPlaneNormal");
    static const int32_t squashAmountName = Name("_SquashAmount");
    static const int32_t windName = Name("_Wind");
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Space.database->GetPrototypes();
    for (int32_t index : m_MeshTrees)
    {
        const RendererRange& range = m_Ranges[size_t(index)];
        const TreeInstance& tree = instances[size_t(index)];
        if (range.first < 0 || range.count <= 0 || tree.index < 0 || size_t(tree.index) >= prototypes.size())
            continue;
        const TreeDatabase::Prototype& prototype = prototypes[size_t(tree.index)];
        Mesh* mesh = ResolveObjectOfClass(prototype.mesh);
        if (mesh == nullptr)
            continue;
        float fade = 1.0f;
        if (std::abs(m_CrossFade) >= 1e-6f)
        {
            const float f =
                std::clamp((m_FullMeshDistance - std::sqrt(tree.squaredDistance)) / m_CrossFade, 0.0f, 1.0f);
            fade = 3.0f * f * f - 2.0f * f * f * f;
        }
        const Vector3f world = m_Space.WorldPosition(tree);
        const AABB scaled = m_Space.ScaledBounds(tree);
        const Vector4f wind = GetWindForceAt(GetWindZoneList(), AABB(world, scaled.m_Extent));
        const float horizontal = std::sqrt(wind.x * wind.x + wind.z * wind.z);
        const float p = PerlinNoise::Noise(world.x * 0.22f - t * 4.7f, world.x * 9.005f);
        const float q = PerlinNoise::Noise(world.z * 0.22f - t * 4.3f, world.z * 9.005f);
        const float s = fade * prototype.bendFactor * kDegreesToRadians * wind.w;
        const Quaternionf wobble = QuaternionFromEuler(
            Vector3f(s * (p + 0.69f) / 1.483f * 0.7f, 0.0f, s * (q + 0.69f) / 1.483f * 0.5f));
        Quaternionf bend = wobble;
        if (horizontal > 1e-5f)
        {
            const Vector3f axis(wind.z / horizontal, 0.0f, -wind.x / horizontal);
            const float angle = fade * prototype.bendFactor * 7.0f * kDegreesToRadians * horizontal;
            bend = AxisAngleToQuaternion(axis, angle) * wobble;
        }
        Matrix4x4f bendMatrix;
        bendMatrix.SetTR(Vector3f(0.0f, 0.0f, 0.0f), bend);
        const ColorRGBAf tint(float((int(tree.color.r) * (int(tree.lightmapColor.r) + 1)) / 256) / 255.0f,
                              float((int(tree.color.g) * (int(tree.lightmapColor.g) + 1)) / 256) / 255.0f,
                              float((int(tree.color.b) * (int(tree.lightmapColor.b) + 1)) / 256) / 255.0f,
                              float((int(tree.color.a) * (int(tree.lightmapColor.a) + 1)) / 256) / 255.0f);
        const bool solid = fade >= 1.0f;
        const int32_t count = std::min({range.count, int32_t(prototype.materials.size()),
                                        int32_t(mesh->GetSubMeshCount())});
        for (int32_t l = 0; l < count; ++l)
        {
            const ColorRGBAf& base = prototype.originalMaterialColors[size_t(l)];
            PropertyWriter block(m_Records, m_Values);
            block.Matrix(bendName, bendMatrix);
            block.Color(colorName, ColorRGBAf(tint.r * base.r, tint.g * base.g, tint.b * base.b, tint.a * base.a));
            block.Float(cutoffName, 0.5f / prototype.inverseAlphaCutoff[size_t(l)]);
            block.Vector(scaleName, tree.widthScale, tree.heightScale, tree.widthScale, 1.0f);
            block.Vector(squashNormalName, cameraForward.x, cameraForward.y, cameraForward.z,
                         0.5f * prototype.treeWidth * tree.widthScale * squash);
            block.Float(squashAmountName, fade + (1.0f - fade) * 0.04f);
            block.Vector(windName, wind.x, wind.y, wind.z, wind.w);
            TreeMeshIntermediateRenderer& renderer = *m_Renderers[size_t(range.first + l)];
            renderer.SetLayer(layer);
            renderer.SetCastShadows(solid);
            renderer.SetReceiveShadows(solid);
            renderer.SetLightmapIndex(m_LightmapIndex != -1 ? kTreeLightmapIndex : -1);
            block.ApplyTo(renderer);
            m_Nodes[size_t(range.first + l)].layer = layer;
        }
    }
}

void TreeRenderer::CollectVisibleTrees(DynamicArray<RendererNode>& nodes, DynamicArray<AABB>& bounds) const
{
    for (int32_t tree : m_MeshTrees)
    {
        const RendererRange& range = m_Ranges[size_t(tree)];
        if (range.first < 0)
            continue;
        for (int32_t i = 0; i < range.count; ++i)
        {
            nodes.push_back(m_Nodes[size_t(range.first + i)]);
            bounds.push_back(m_Bounds[size_t(range.first + i)]);
        }
    }
}
