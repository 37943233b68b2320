#include "Modules/Terrain/TerrainRenderer.h"

#include "Modules/Terrain/QuadTreeNodeRenderer.h"
#include "Modules/Terrain/SplatMaterials.h"
#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kTerrainPi = 3.14159265358979f;

// Directions 0 to 3: -x (left), +x (right), +y (top), -y (bottom); direction d is edge-mask bit
// 1 << d.
constexpr int32_t kDirectionX[4] = {-1, 1, 0, 0};
constexpr int32_t kDirectionY[4] = {0, 0, 1, -1};
} // namespace

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex)
    : m_SplatMaterials(std::make_unique<SplatMaterials>(terrainData)), m_Position(position),
      m_LightmapIndex(lightmapIndex)
{
    m_Links.terrainData = terrainData;
    BuildPatches();
}

TerrainRenderer::~TerrainRenderer()
{
    DetachNodes();
    m_SplatMaterials.reset();
    for (TerrainPatch& patch : m_Patches)
        ReturnBuffer(patch);
    DeleteFreeBuffers();
}

TerrainData* TerrainRenderer::GetTerrainData() const
{
    return ResolveObjectOfClass(m_Links.terrainData);
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
    m_Links.left = left != nullptr ? &left->m_Links : nullptr;
    m_Links.top = top != nullptr ? &top->m_Links : nullptr;
    m_Links.right = right != nullptr ? &right->m_Links : nullptr;
    m_Links.bottom = bottom != nullptr ? &bottom->m_Links : nullptr;
}

void TerrainRenderer::BuildPatches()
{
    m_Patches.ResizeUninitialized(0);
    m_LevelStarts.ResizeUninitialized(0);
    m_Levels = 0;
    const TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr || !terrainData->GetHeightmap().HasSamples())
        return;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    m_Levels = heightmap.GetLevels();
    size_t count = 0;
    for (int32_t level = 0; level <= m_Levels; ++level)
    {
        m_LevelStarts.push_back(int32_t(count));
        const size_t side = size_t(1) << (m_Levels - level);
        count += side * side;
    }
    m_Patches.ResizeWithValue(count, TerrainPatch{});
    for (int32_t level = 0; level <= m_Levels; ++level)
    {
        const int32_t side = 1 << (m_Levels - level);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
            {
                TerrainPatch& patch = m_Patches[size_t(IndexOf(x, y, level))];
                patch.x = x;
                patch.y = y;
                patch.level = level;
                patch.error = heightmap.GetMaximumHeightError(x, y, level);
                patch.worldBounds = heightmap.GetPatchBounds(x, y, level);
                patch.worldBounds.m_Center += m_Position;
            }
    }
}

int32_t TerrainRenderer::IndexOf(int32_t x, int32_t y, int32_t level) const
{
    return m_LevelStarts[size_t(level)] + x + y * (1 << (m_Levels - level));
}

TerrainPatch* TerrainRenderer::GetPatch(int32_t x, int32_t y, int32_t level)
{
    if (m_Patches.empty() || level < 0 || level > m_Levels)
        return nullptr;
    const int32_t side = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= side || y >= side)
        return nullptr;
    return &m_Patches[size_t(IndexOf(x, y, level))];
}

TerrainPatch* TerrainRenderer::Child(const TerrainPatch& patch, int32_t child)
{
    return &m_Patches[size_t(IndexOf(2 * patch.x + (child & 1), 2 * patch.y + (child >> 1), patch.level - 1))];
}

TerrainPatch* TerrainRenderer::FindPatch(int32_t x, int32_t y, int32_t level, TerrainRenderer*& owner)
{
    TerrainRenderer* renderer = this;
    // Each step crosses one border, so a search ends within two.
    for (int32_t steps = 0; steps < 3 && renderer != nullptr; ++steps)
    {
        if (renderer->m_Patches.empty() || renderer->m_Levels < level)
            return nullptr;
        const int32_t side = 1 << (renderer->m_Levels - level);
        if (x >= 0 && y >= 0 && x < side && y < side)
        {
            owner = renderer;
            return &renderer->m_Patches[size_t(renderer->IndexOf(x, y, level))];
        }
        if (x == -1)
        {
            renderer = renderer->m_Left;
            x = side - 1;
        }
        else if (x == side)
        {
            renderer = renderer->m_Right;
            x = 0;
        }
        else if (y == side)
        {
            renderer = renderer->m_Top;
            y = 0;
        }
        else if (y == -1)
        {
            renderer = renderer->m_Bottom;
            y = side - 1;
        }
        else
            return nullptr;
    }
    return nullptr;
}

void TerrainRenderer::SetBasemapBit(TerrainPatch& patch) const
{
    if (AABBSqrDistance(m_CameraPosition, patch.worldBounds) < m_SqrBasemapDistance)
        patch.flags |= kPatchNearerThanBasemap;
    else
        patch.flags &= uint8_t(~kPatchNearerThanBasemap);
}

void TerrainRenderer::HideDescendants(TerrainPatch& patch)
{
    if (patch.level == 0)
        return;
    for (int32_t child = 0; child < 4; ++child)
    {
        TerrainPatch& below = *Child(patch, child);
        if (below.state != kPatchHidden)
        {
            below.state = kPatchHidden;
            HideDescendants(below);
        }
    }
}

void TerrainRenderer::SelectLOD(const Camera& camera, int32_t maximumLOD, float pixelError, float basemapDistance)
{
    if (m_Patches.empty())
        return;
    m_FinestLevel = maximumLOD < 0 ? 0 : std::min(maximumLOD, m_Levels);
    const float nearPlane = camera.GetNear();
    const float pixelHeight = camera.GetPixelRect().height;
    // A near plane of 0 or less leaves no projection to measure errors with (0 / 0): such a
    // camera draws every patch at the finest allowed level.
    if (nearPlane > 0.0f)
        m_LODScale = (nearPlane / std::fabs(nearPlane * std::tan(camera.GetFov() * 0.5f / 360.0f * 2.0f * kTerrainPi))) /
                     (2.0f * pixelError / pixelHeight);
    else
        m_LODScale = std::numeric_limits<float>::infinity();
    m_CameraPosition = camera.GetPosition();
    m_SqrBasemapDistance = basemapDistance * basemapDistance;
    SelectPatch(Root());
}

void TerrainRenderer::SelectPatch(TerrainPatch& patch)
{
    const float distance = AABBSqrDistance(m_CameraPosition, patch.worldBounds);
    const float allowed = m_LODScale * patch.error;
    // An infinite scale over an error of 0 is not a number, and splits like any other error.
    if (patch.level == m_FinestLevel || distance > allowed * allowed)
    {
        patch.state = kPatchDrawn;
        SetBasemapBit(patch);
        HideDescendants(patch);
        return;
    }
    patch.state = kPatchSplit;
    for (int32_t child = 0; child < 4; ++child)
        SelectPatch(*Child(patch, child));
}

void TerrainRenderer::EnforceLevelDifference()
{
    if (!m_Patches.empty())
        EnforceFrom(Root());
}

void TerrainRenderer::EnforceFrom(TerrainPatch& patch)
{
    if (patch.state == kPatchHidden)
        return;
    if (patch.state == kPatchSplit)
    {
        for (int32_t child = 0; child < 4; ++child)
            EnforceFrom(*Child(patch, child));
        return;
    }
    for (int32_t d = 0; d < 4; ++d)
    {
        TerrainRenderer* owner = nullptr;
        TerrainPatch* neighbor = FindPatch(patch.x + kDirectionX[d], patch.y + kDirectionY[d], patch.level, owner);
        if (neighbor == nullptr || neighbor->state != kPatchHidden || neighbor == &owner->Root())
            continue;
        TerrainPatch* parent = owner->GetPatch(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
        if (parent != nullptr && parent->state == kPatchHidden)
            owner->ForceSplit(*parent);
    }
}

void TerrainRenderer::ForceSplit(TerrainPatch& patch)
{
    TerrainPatch* parent = GetPatch(patch.x / 2, patch.y / 2, patch.level + 1);
    if (parent == nullptr)
        return;
    if (parent->state == kPatchHidden)
        ForceSplit(*parent);
    if (parent->state != kPatchDrawn)
        return;
    for (int32_t child = 0; child < 4; ++child)
    {
        TerrainPatch& below = *Child(*parent, child);
        below.state = kPatchDrawn;
        SetBasemapBit(below);
        HideDescendants(below);
    }
    for (int32_t child = 0; child < 4; ++child)
        EnforceFrom(*Child(*parent, child));
    parent->state = kPatchSplit;
}

uint32_t TerrainRenderer::EdgeMaskOf(const TerrainPatch& patch)
{
    uint32_t mask = 0;
    for (int32_t d = 0; d < 4; ++d)
    {
        TerrainRenderer* owner = nullptr;
        const TerrainPatch* neighbor = FindPatch(patch.x + kDirectionX[d], patch.y + kDirectionY[d], patch.level, owner);
        if (neighbor == nullptr || neighbor->state != kPatchHidden)
            mask |= 1u << d;
    }
    return mask;
}

void TerrainRenderer::RenderStep(Camera* camera, int32_t layer, bool castShadows, Material* materialTemplate)
{
    m_Layer = layer;
    m_Camera = camera;
    m_CastShadows = castShadows;
    m_SplatMaterialList = m_SplatMaterials->GetSplatMaterials(materialTemplate, m_SplatMaterialCount);
    m_BasemapMaterial = m_SplatMaterials->GetBasemapMaterial(materialTemplate);
    if (!m_Patches.empty())
        UpdatePatch(Root());
}

void TerrainRenderer::UpdatePatch(TerrainPatch& patch)
{
    switch (patch.state)
    {
    case kPatchDrawn:
    {
        const auto mask = int32_t(EdgeMaskOf(patch));
        if (patch.previousState != kPatchDrawn)
        {
            ReturnBuffer(patch);
            if (const TerrainData* terrainData = GetTerrainData())
                patch.record.bounds = terrainData->GetHeightmap().GetPatchBounds(patch.x, patch.y, patch.level);
            patch.flags |= kPatchRefillVertices | kPatchReuploadIndices;
            patch.edgeMask = mask;
        }
        else
        {
            // A delayed heightmap change leaves the patch's error infinite until it is computed:
            // its heights may change every frame meanwhile.
            if (std::isinf(patch.error))
                patch.flags |= kPatchRefillVertices;
            if (mask != patch.edgeMask)
            {
                patch.flags |= kPatchReuploadIndices;
                patch.edgeMask = mask;
            }
        }
        AddRenderers(patch);
        if (patch.previousState == kPatchSplit)
            ReleaseSubtree(patch);
        break;
    }
    case kPatchSplit:
        if (patch.previousState == kPatchDrawn)
            ReturnBuffer(patch);
        for (int32_t child = 0; child < 4; ++child)
            UpdatePatch(*Child(patch, child));
        break;
    default:
        if (patch.previousState == kPatchDrawn)
            ReturnBuffer(patch);
        else if (patch.previousState == kPatchSplit)
            ReleaseSubtree(patch);
        break;
    }
    patch.previousState = patch.state;
}

void TerrainRenderer::ReleaseSubtree(TerrainPatch& patch)
{
    if (patch.level == 0)
        return;
    for (int32_t child = 0; child < 4; ++child)
    {
        TerrainPatch& below = *Child(patch, child);
        if (below.previousState == kPatchSplit)
            ReleaseSubtree(below);
        else if (below.previousState == kPatchDrawn)
            ReturnBuffer(below);
        below.previousState = kPatchHidden;
    }
}

void TerrainRenderer::AddRenderers(TerrainPatch& patch)
{
    if ((patch.flags & kPatchNearerThanBasemap) != 0)
    {
        for (int32_t i = 0; i < m_SplatMaterialCount; ++i)
            QueueNode(patch, m_SplatMaterialList[i]);
    }
    else
        QueueNode(patch, m_BasemapMaterial);
}

void TerrainRenderer::QueueNode(TerrainPatch& patch, Material* material)
{
    IntermediateRendererList* list = nullptr;
    if (m_Camera != nullptr)
        list = &m_Camera->GetIntermediateRenderers();
    else if (HasSceneRendererRegistry())
        list = &GetSceneRendererRegistry().GetIntermediateRenderers();
    if (list == nullptr)
        return;
    QuadTreeNodeRenderer* node = QuadTreeNodeRenderer::Create(*this, patch);
    if (node == nullptr)
        return;
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    node->Initialize(matrix, patch.record.bounds, PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0),
                     m_Layer, m_CastShadows, true);
    node->SetLightmapIndex(m_LightmapIndex);
    list->Add(*node, m_Layer);
}

void TerrainRenderer::LinkNode(QuadTreeNodeRenderer& node)
{
    node.GetLink().InsertAfter(m_Nodes);
}

void TerrainRenderer::DetachNodes()
{
    while (m_Nodes.next != &m_Nodes)
        m_Nodes.next->owner->Detach();
}

VBO* TerrainRenderer::TakeBuffer()
{
    if (!m_FreeBuffers.empty())
    {
        VBO* buffer = m_FreeBuffers[m_FreeBuffers.size() - 1];
        m_FreeBuffers.ResizeUninitialized(m_FreeBuffers.size() - 1);
        return buffer;
    }
    GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr ? device->CreateVBO() : nullptr;
}

void TerrainRenderer::ReturnBuffer(TerrainPatch& patch)
{
    if (patch.vbo == nullptr)
        return;
    m_FreeBuffers.push_back(patch.vbo);
    patch.vbo = nullptr;
    patch.flags &= uint8_t(~(kPatchRefillVertices | kPatchReuploadIndices));
}

void TerrainRenderer::DeleteFreeBuffers()
{
    // Without a device (it went first at shut-down) the buffers went with it.
    if (GfxDevice* device = GetCurrentGfxDevice())
        for (VBO* buffer : m_FreeBuffers)
            device->DeleteVBO(buffer);
    m_FreeBuffers.ResizeUninitialized(0);
}

void TerrainRenderer::ReleaseAllBuffers()
{
    for (TerrainPatch& patch : m_Patches)
    {
        ReturnBuffer(patch);
        patch.flags |= kPatchRefillVertices | kPatchReuploadIndices;
    }
    DeleteFreeBuffers();
}

void TerrainRenderer::ReloadAll()
{
    DetachNodes();
    for (TerrainPatch& patch : m_Patches)
        ReturnBuffer(patch);
    m_SplatMaterials = std::make_unique<SplatMaterials>(m_Links.terrainData);
    BuildPatches();
}

void TerrainRenderer::RecomputeErrors()
{
    const TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr)
        return;
    for (TerrainPatch& patch : m_Patches)
        patch.error = terrainData->GetHeightmap().GetMaximumHeightError(patch.x, patch.y, patch.level);
}

void TerrainRenderer::RecomputeBounds()
{
    const TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr)
        return;
    for (TerrainPatch& patch : m_Patches)
    {
        patch.worldBounds = terrainData->GetHeightmap().GetPatchBounds(patch.x, patch.y, patch.level);
        patch.worldBounds.m_Center += m_Position;
    }
}
