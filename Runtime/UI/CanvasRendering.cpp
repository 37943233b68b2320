// Drawing a canvas's batches on top of the screen and handing them to the cameras.
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

namespace
{
constexpr int32_t kTextureCopyHideFlags = 13;

Material* ResolveBatchMaterial(int32_t instanceID)
{
    Object* object = DereferenceInstanceID(instanceID);
    return object != nullptr && IsDerivedFrom(object->GetClassID(), Material::kClassID) ? static_cast<Material*>(object)
                                                                                         : nullptr;
}

Mesh* ResolveBatchMesh(int32_t instanceID)
{
    Object* object = DereferenceInstanceID(instanceID);
    return object != nullptr && object->GetClassID() == Mesh::kClassID ? static_cast<Mesh*>(object) : nullptr;
}

Transform* RenderingTransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

size_t TotalBatches(const std::map<uint32_t, CanvasMeshBatch>& meshes)
{
    size_t total = 0;
    for (const auto& [index, meshBatch] : meshes)
        total += meshBatch.GetBatchCount();
    return total;
}

// The material a batch draws with: its texture copy when it has one. Null when the batch's own
// material is gone, which draws nothing.
Material* DrawingMaterial(const CanvasMeshBatch& meshBatch, size_t batch)
{
    Material* material = ResolveBatchMaterial(meshBatch.materials[batch]);
    if (material == nullptr)
        return nullptr;
    if (Material* textured = ResolveBatchMaterial(meshBatch.textureMaterials[batch]))
        return textured;
    return material;
}
} // namespace

void DrawCanvasBatch(const CanvasMeshBatch& meshBatch, size_t batch)
{
    Material* material = DrawingMaterial(meshBatch, batch);
    Mesh* mesh = ResolveBatchMesh(meshBatch.mesh);
    if (material == nullptr || mesh == nullptr)
        return;
    Shader& shader = material->GetShader()->GetShaderForDrawing();
    const int subShaderIndex = shader.GetActiveSubShaderIndex();
    if (subShaderIndex < 0 || subShaderIndex >= shader.GetSubShaderCount())
        return;
    SubShader& subShader = shader.GetSubShader(subShaderIndex);
    for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
    {
        if (subShader.GetPass(pass).GetLightMode() != ShaderLightMode::Always)
            continue;
        if (const ShaderChannelMap* channels = material->ApplyPass(pass))
            DrawMeshSubMesh(*channels, *mesh, static_cast<int32_t>(batch));
    }
}

int32_t Canvas::GetTextureMaterial(int32_t materialID, int32_t textureID)
{
    Material* base = ResolveBatchMaterial(materialID);
    Object* texture = DereferenceInstanceID(textureID);
    if (base == nullptr || texture == nullptr)
        return 0;
    static const int32_t mainTex = FastPropertyName::FromString("_MainTex");
    int32_t& cached = m_TextureMaterials[{materialID, textureID}];
    Material* copy = ResolveBatchMaterial(cached);
    if (copy == nullptr)
    {
        copy = Material::CreateFromMaterial(*base, kTextureCopyHideFlags);
        if (copy == nullptr)
            return 0;
        cached = copy->GetInstanceID();
    }
    else
        // Values the scripts changed on the base since the last generation follow it.
        copy->CopyMaterialPart(*base);
    copy->SetTexture(mainTex, texture);
    return cached;
}

void Canvas::ReleaseMeshBatches()
{
    for (auto& [index, meshBatch] : m_MeshBatches)
        if (Mesh* mesh = ResolveBatchMesh(meshBatch.mesh))
            DestroyObjectChecked(mesh, true);
    m_MeshBatches.clear();
    for (const auto& [key, copyID] : m_TextureMaterials)
        if (Material* copy = ResolveBatchMaterial(copyID))
            DestroyObjectChecked(copy, true);
    m_TextureMaterials.clear();
    ClearEntriesForRebuild();
    m_Slots.shrink_to_fit();
    m_Entries.shrink_to_fit();
    m_DrawOrder = {};
    m_DrawBatches = {};
    m_DrawOrderKept = false;
    m_BoundsDirty = true;
}

AABB Canvas::GetCachedBounds()
{
    if (m_BoundsDirty)
    {
        MinMaxAABB bounds;
        for (const auto& [index, meshBatch] : m_MeshBatches)
        {
            const Mesh* mesh = ResolveBatchMesh(meshBatch.mesh);
            bounds = MinMaxBoxUnion(bounds, MinMaxAABB(mesh != nullptr ? mesh->GetLocalAABB() : AABB::zero));
        }
        for (Canvas* nested : m_NestedCanvases)
        {
            const AABB box = nested->GetCachedBounds();
            if (!nested->m_Bounds.IsEmpty())
                bounds = MinMaxBoxUnion(bounds, MinMaxAABB(box));
        }
        m_Bounds = bounds;
        m_BoundsDirty = false;
    }
    if (m_Bounds.IsEmpty())
        return AABB(Vector3f(0, 0, 0), Vector3f(-kInfinity, -kInfinity, -kInfinity));
    return m_Bounds.ToAABB();
}

void Canvas::DrawOverlay()
{
    const bool anyBatch = PrepareBatches();
    if (!anyBatch && m_NestedCanvases.empty())
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    device->SetSRGBWrite(IsLinearColorSpace());
    size_t nextNested = 0;
    if (TotalBatches(m_MeshBatches) == 0)
    {
        for (Canvas* nested : m_NestedCanvases)
            nested->DrawOverlay();
    }
    else
    {
        float width = 0.0f;
        float height = 0.0f;
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            width = static_cast<float>(screen->GetWidth());
            height = static_cast<float>(screen->GetHeight());
        }
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
        if (Transform* rootTransform = RenderingTransformOf(GetRootCanvas()))
            projection = projection * rootTransform->GetLocalToWorldMatrix();
        DrawOverlayBatches(projection, nextNested);
    }
    device->SetSRGBWrite(false);
}

void Canvas::DrawOverlayBatches(const Matrix4x4f& projection, size_t& nextNested)
{
    GfxDevice* device = GetCurrentGfxDevice();
    for (const auto& [index, meshBatch] : m_MeshBatches)
        for (size_t batch = 0; batch < meshBatch.GetBatchCount(); ++batch)
        {
            if (meshBatch.nestedCanvas[batch] != 0 && nextNested < m_NestedCanvases.size())
            {
                m_NestedCanvases[nextNested++]->DrawOverlay();
                // The nested canvas turned sRGB writing off when it finished.
                device->SetSRGBWrite(IsLinearColorSpace());
                continue;
            }
            device->SetProjectionMatrix(projection);
            device->SetViewMatrix(Matrix4x4f());
            device->SetWorldMatrix(Matrix4x4f());
            DrawCanvasBatch(meshBatch, batch);
        }
}

void Canvas::SubmitBatches(Camera* camera, uint16_t& counter)
{
    const bool anyBatch = PrepareBatches();
    if (!anyBatch && m_NestedCanvases.empty())
        return;
    if (TotalBatches(m_MeshBatches) == 0)
    {
        for (Canvas* nested : m_NestedCanvases)
            nested->SubmitBatches(camera, counter);
        return;
    }
    Canvas& root = GetRootCanvas();
    Transform* rootTransform = RenderingTransformOf(root);
    const Matrix4x4f rootMatrix = rootTransform != nullptr ? rootTransform->GetLocalToWorldMatrix() : Matrix4x4f();
    const AABB rootBounds = root.GetCachedBounds();
    const Canvas* sorting = this;
    while (sorting->m_ParentCanvas != nullptr && !sorting->m_OverrideSorting)
        sorting = sorting->m_ParentCanvas;
    const uint32_t sortingKey = static_cast<uint32_t>(static_cast<uint16_t>(sorting->m_SortingOrder)) << 16 |
                                (static_cast<uint32_t>(sorting->m_SortingLayerValue) & 0xFFFF);
    size_t nextNested = 0;
    SubmitWalk(camera, counter, nextNested, rootMatrix, rootBounds, sortingKey);
}

void Canvas::SubmitWalk(Camera* camera, uint16_t& counter, size_t& nextNested, const Matrix4x4f& rootMatrix,
                        const AABB& rootBounds, uint32_t sortingKey)
{
    GameObject* gameObject = GetGameObject();
    const int32_t layer = gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
    for (const auto& [index, meshBatch] : m_MeshBatches)
        for (size_t batch = 0; batch < meshBatch.GetBatchCount(); ++batch)
        {
            if (meshBatch.nestedCanvas[batch] != 0 && nextNested < m_NestedCanvases.size())
            {
                m_NestedCanvases[nextNested++]->SubmitBatches(camera, counter);
                continue;
            }
            Material* material = DrawingMaterial(meshBatch, batch);
            Mesh* mesh = ResolveBatchMesh(meshBatch.mesh);
            ++counter;
            if (material == nullptr || mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = AddMeshIntermediateRendererWithDistanceSortingOrder(
                rootMatrix, mesh, counter, rootBounds, PPtr<Material>(material), layer, false, false,
                static_cast<int32_t>(batch), camera);
            if (renderer != nullptr)
                renderer->SetSortingKey(static_cast<int32_t>(sortingKey));
        }
}
