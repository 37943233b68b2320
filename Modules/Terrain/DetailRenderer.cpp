#include "Modules/Terrain/DetailRenderer.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace
{
constexpr int32_t kNodeSlabSize = 32768;
constexpr const char* kShaderNames[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};

BlockPool* g_NodePool = nullptr;

int32_t PropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

struct DetailPropertyIDs
{
    int32_t mainTex = PropertyID("_MainTex");
    int32_t cutoff = PropertyID("_Cutoff");
    int32_t maxDistanceSqr = PropertyID("_maxDistanceSqr");
    int32_t cameraPosition = PropertyID("_CameraPosition");
    int32_t waveAndDistance = PropertyID("_WaveAndDistance");
    int32_t wavingTint = PropertyID("_WavingTint");
    int32_t cameraRight = PropertyID("_CameraRight");
    int32_t cameraUp = PropertyID("_CameraUp");
};

const DetailPropertyIDs& PropertyIDs()
{
    static const DetailPropertyIDs ids;
    return ids;
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

void DestroyMesh(Mesh*& mesh)
{
    if (mesh != nullptr)
        DestroyObjectChecked(mesh, true);
    mesh = nullptr;
}

} // namespace

BlockPool& GetDetailPatchNodePool()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The pool list frees what it holds as "PoolAlloc" memory at shutdown, so the pool is
        // made there too.
        void* storage =
            MemoryAllocate(sizeof(BlockPool), alignof(BlockPool), kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
        g_NodePool = new (storage) BlockPool(int32_t(kDetailPatchNodeSize), kNodeSlabSize, kMemPoolAlloc);
        RegisterBlockPool(g_NodePool);
    });
    return *g_NodePool;
}

void* AllocateDetailPatchNode(size_t bytes)
{
    if (bytes <= kDetailPatchNodeSize)
        if (void* block = GetDetailPatchNodePool().Allocate(bytes))
            return block;
    return ::operator new(bytes);
}

void FreeDetailPatchNode(void* block, size_t bytes)
{
    if (bytes <= kDetailPatchNodeSize)
        GetDetailPatchNodePool().Deallocate(block);
    else
        ::operator delete(block);
}

DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, int32_t lightmapIndex, const Vector3f& position)
    : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex), m_Position(position)
{
    bool fellBack = false;
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        Shader* shader = FindShaderByName(kShaderNames[mode]);
        if (shader == nullptr)
        {
            shader = FindShaderByName("Diffuse");
            fellBack = true;
        }
        m_Materials[mode] = Material::CreateWithShader(shader, DetailDatabase::kRuntimeHideFlags);
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(PropertyIDs().cutoff, kCutoff);
    }
    if (fellBack)
        ReportLogMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, "", 0, kLogModeError, m_TerrainData.GetInstanceID());
}

DetailRenderer::~DetailRenderer()
{
    ResetAll();
    for (Material*& material : m_Materials)
    {
        if (material != nullptr)
            DestroyObjectChecked(material, true);
        material = nullptr;
    }
}

void DetailRenderer::ResetAll()
{
    for (PatchMap& patches : m_Patches)
    {
        for (auto& [key, patch] : patches)
            DestroyMesh(patch.mesh);
        patches.clear();
    }
}

void DetailRenderer::RemoveDirtyPatches()
{
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    if (terrainData == nullptr)
        return;
    const DetailDatabase& details = terrainData->GetDetailDatabase();
    for (PatchMap& patches : m_Patches)
        for (auto at = patches.begin(); at != patches.end();)
            if (details.IsPatchDirty(at->second.x, at->second.y))
            {
                DestroyMesh(at->second.mesh);
                at = patches.erase(at);
            }
            else
                ++at;
}

DetailPatchRender& DetailRenderer::GetPatchRender(int32_t x, int32_t y, int32_t mode, int32_t patchCount,
                                                  float density)
{
    DetailPatchRender& patch = m_Patches[mode][x + y * patchCount];
    if (!patch.initialized)
    {
        TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
        patch.mesh = terrainData != nullptr ? terrainData->GetDetailDatabase().CreatePatchMesh(
                                                  x, y, mode, m_TerrainSize.x, m_TerrainSize.z, density)
                                            : nullptr;
        patch.noMesh = patch.mesh == nullptr;
        patch.x = x;
        patch.y = y;
        patch.initialized = true;
    }
    patch.lastUsed = m_Frame;
    return patch;
}

void DetailRenderer::FillProperties(int32_t mode, const Vector3f& c, float detailDistance, const Vector3f& right,
                                    const Vector3f& up)
{
    const DetailPropertyIDs& ids = PropertyIDs();
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    const DetailDatabase& details = terrainData->GetDetailDatabase();
    ModeProperties& properties = m_Properties[mode];
    const float distanceSqr = detailDistance * detailDistance;
    properties.records[0] = {ids.maxDistanceSqr, 1, 1, 0};
    const int32_t vectors[] = {ids.cameraPosition, ids.waveAndDistance, ids.wavingTint, ids.cameraRight, ids.cameraUp};
    for (int32_t i = 0; i < 5; ++i)
        properties.records[i + 1] = {vectors[i], 1, 4, 1 + 4 * i};
    const float wave = mode == kDetailRenderVertexLit ? 0.0f : details.GetWavingGrassAmount() * 6.0f;
    const ColorRGBAf tint = details.GetWavingGrassTint();
    const float rows[5][4] = {{c.x, c.y, c.z, 1.0f / distanceSqr},
                              {m_WaveTime, details.GetWavingGrassSpeed() * 0.4f, wave, distanceSqr},
                              {tint.r, tint.g, tint.b, tint.a},
                              {right.x, right.y, right.z, 0.0f},
                              {up.x, up.y, up.z, 0.0f}};
    // The mode's material is this camera's own and carries the same values: the device takes a
    // draw's own vertex-stage values only through its material. Written only when they change,
    // since a material's setters go by name.
    Material* material = m_Materials[mode];
    if (material != nullptr &&
        (!properties.materialCurrent || properties.values[0] != distanceSqr ||
         !std::equal(&rows[0][0], &rows[0][0] + 20, properties.values + 1)))
    {
        material->SetFloat(ids.maxDistanceSqr, distanceSqr);
        for (int32_t i = 0; i < 5; ++i)
            material->SetColor(vectors[i], ColorRGBAf(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
        properties.materialCurrent = true;
    }
    properties.values[0] = distanceSqr;
    std::copy(&rows[0][0], &rows[0][0] + 20, properties.values + 1);
    properties.block.records = properties.records;
    properties.block.recordCount = ModeProperties::kRecordCount;
    properties.block.values = properties.values;
    properties.block.valueCount = ModeProperties::kValueCount;
}

void DetailRenderer::Render(Camera& camera, int32_t layer, bool collectDetailPatches, float detailDistance,
                            float density)
{
    density = std::clamp(density, 0.0f, 1.0f);
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    if (terrainData == nullptr)
        return;
    DetailDatabase& details = terrainData->GetDetailDatabase();
    if (IsPlayMode())
        if (const TimeManager* time = GetTimeManagerIfExists())
            m_WaveTime += time->GetDeltaTime() * details.GetWavingGrassStrength() * 0.05f;
    ++m_Frame;
    m_TerrainSize = terrainData->GetHeightmap().GetSize();

    const int32_t patchCount = details.GetPatchCount();
    if (patchCount <= 0)
        return;
    details.RefreshPrototypesIfDirty();
    const DetailPropertyIDs& ids = PropertyIDs();
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(ids.mainTex) && material->GetTexture(ids.mainTex) != details.GetAtlas())
            material->SetTexture(ids.mainTex, details.GetAtlas());

    const Vector3f c = camera.GetPosition() - m_Position;
    const float count = float(patchCount);
    const int32_t centerX = int32_t(std::floor(count * c.x / m_TerrainSize.x + 0.5f));
    const int32_t centerY = int32_t(std::floor(count * c.z / m_TerrainSize.z + 0.5f));
    const int32_t rangeX = int32_t(std::ceil(count * detailDistance / m_TerrainSize.x) + 1.0f);
    const int32_t rangeY = int32_t(std::ceil(count * detailDistance / m_TerrainSize.z) + 1.0f);
    const auto clampPatch = [&](int32_t value) { return std::clamp(value, 0, patchCount - 1); };
    const int32_t minX = clampPatch(centerX - rangeX);
    const int32_t maxX = clampPatch(centerX + rangeX);
    const int32_t minY = clampPatch(centerY - rangeY);
    const int32_t maxY = clampPatch(centerY + rangeY);

    Plane frustum[kPlaneCount];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), frustum);
    bool drawn[kModeCount] = {true, true, true};
    const Shader* billboardShader = m_Materials[0] != nullptr ? m_Materials[0]->GetShaderIfExists() : nullptr;
    drawn[0] = billboardShader != nullptr && billboardShader->IsSupported();

    // A record not looked at this frame keeps an older lastUsed and is not drawn below.
    const float distanceSqr = detailDistance * detailDistance;
    const int32_t firstX = collectDetailPatches ? minX : 0;
    const int32_t lastX = collectDetailPatches ? maxX : patchCount - 1;
    const int32_t firstY = collectDetailPatches ? minY : 0;
    const int32_t lastY = collectDetailPatches ? maxY : patchCount - 1;
    for (int32_t y = firstY; y <= lastY; ++y)
        for (int32_t x = firstX; x <= lastX; ++x)
        {
            if (details.IsPatchEmpty(x, y))
                continue;
            const bool inRange = x >= minX && x <= maxX && y >= minY && y <= maxY;
            for (int32_t mode = 0; mode < kModeCount; ++mode)
            {
                if (!drawn[mode])
                    continue;
                DetailPatchRender& patch = GetPatchRender(x, y, mode, patchCount, density);
                patch.visible = false;
                if (!inRange || patch.mesh == nullptr)
                    continue;
                const AABB& bounds = patch.mesh->GetLocalAABB();
                if (AABBSqrDistance(c, bounds) > distanceSqr)
                    continue;
                patch.visible = AABBInsideFrustum(AABB(bounds.m_Center + m_Position, bounds.m_Extent), frustum);
            }
        }

    Vector3f up(0.0f, 0.0f, 0.0f);
    Vector3f right(0.0f, 0.0f, 0.0f);
    if (GameObject* cameraObject = camera.GetGameObject())
        if (const Transform* transform = cameraObject->GetTransform())
        {
            Vector3f localUp = transform->InverseTransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
            localUp.z = 0.0f;
            up = NormalizeOrZero(transform->TransformDirection(localUp));
            const Vector3f forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
            right = NormalizeOrZero(Cross(forward, up));
        }

    Matrix4x4f translation;
    translation.SetTranslate(m_Position);
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        FillProperties(mode, c, detailDistance, right, up);
        for (auto& [key, patch] : m_Patches[mode])
        {
            if (patch.lastUsed != m_Frame || !patch.visible)
                continue;
            MeshIntermediateRenderer* renderer =
                AddMeshIntermediateRenderer(translation, patch.mesh, PPtr<Material>(m_Materials[mode]), layer, false,
                                            true, 0, &camera);
            if (renderer == nullptr)
                continue;
            renderer->SetCustomProperties(&m_Properties[mode].block);
            renderer->RehashCustomProperties();
            renderer->SetLightmapIndex(m_LightmapIndex);
        }
    }

    if (!collectDetailPatches)
        return;
    for (PatchMap& patches : m_Patches)
        for (auto at = patches.begin(); at != patches.end();)
            if (at->second.lastUsed < m_Frame)
            {
                DestroyMesh(at->second.mesh);
                at = patches.erase(at);
            }
            else
                ++at;
}
