#include "Runtime/Camera/CameraRenderLoop.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cmath>

namespace
{
RenderPathLoops g_RenderPathLoops;

// Puts the device's wireframe state back on every way out of a render.
class WireframeScope
{
public:
    WireframeScope() : m_Device(GetCurrentGfxDevice()), m_Wireframe(m_Device != nullptr && m_Device->GetWireframe()) {}
    ~WireframeScope()
    {
        if (m_Device != nullptr && m_Device->GetWireframe() != m_Wireframe)
            m_Device->SetWireframe(m_Wireframe);
    }
    WireframeScope(const WireframeScope&) = delete;
    WireframeScope& operator=(const WireframeScope&) = delete;

private:
    GfxDevice* m_Device;
    bool m_Wireframe;
};

void EmptyQueue(RenderQueue& queue)
{
    queue.ResizeWithValue(0, RenderQueueEntry{}, false);
}
} // namespace

RenderPathLoops& GetRenderPathLoops()
{
    return g_RenderPathLoops;
}

void InstallForwardAndVertexLitLoops()
{
    g_RenderPathLoops.runForward = [](CameraRenderLoop& loop, RenderQueue& queue, bool opaque, bool afterPrePass,
                                      bool clearFirst) { loop.RunForward(queue, opaque, afterPrePass, clearFirst); };
    g_RenderPathLoops.runVertexLit = [](CameraRenderLoop& loop, RenderQueue& queue, bool opaque, bool clearFirst) {
        loop.RunVertexLit(queue, opaque, clearFirst);
    };
}

CameraRenderLoop::~CameraRenderLoop()
{
    ReleaseTemporaryTextures();
}

Rectf CameraRenderLoop::Prepare(bool skipCustomRenderers, bool hasReplacementShader)
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_TargetRect = m_Camera.GetTargetRect();
    const int32_t sortMode = m_Camera.GetTransparencySortMode();
    m_SortOrthographic = sortMode == 2 || (sortMode != 1 && m_Camera.GetOrthographic());
    m_SkipCustomRenderers = skipCustomRenderers;
    m_ReplacementShaderInUse = hasReplacementShader;
    EmptyQueue(m_OpaqueQueue);
    EmptyQueue(m_TransparentQueue);
    m_TemporaryTextureCount = 0;
    return m_TargetRect;
}

void CameraRenderLoop::BuildQueues(CullResults& results)
{
    Shader* const replacement = results.replacementShader;
    const bool hasTag = results.replacementTagSet && results.replacementTag >= 0;
    Material* const defaultMaterial = Material::GetDefault();
    GfxDevice* const device = GetCurrentGfxDevice();
    DynamicArray<VisibleNode>& nodes = results.GetVisibleNodes();
    for (const VisibleNode& node : nodes)
    {
        if (!std::isfinite(node.inverseScale) || node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f center = node.worldAABB.m_Center;
        const float viewZ = m_WorldToCamera.Get(2, 0) * center.x + m_WorldToCamera.Get(2, 1) * center.y +
                            m_WorldToCamera.Get(2, 2) * center.z + m_WorldToCamera.Get(2, 3);
        const Vector3f offset = center - m_CameraPosition;
        const float squaredDistance = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        const float sortDistance = (m_SortOrthographic ? viewZ : -squaredDistance) - renderer.GetSortingOffset();

        const int32_t materialCount = renderer.GetMaterialCount();
        for (int32_t i = 0; i < materialCount; ++i)
        {
            Material* material = renderer.GetMaterial(i);
            if (material == nullptr)
                material = defaultMaterial;
            Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            if (shader == nullptr)
                continue;
            // The loops read the subshaders of the shader that draws: a fallback in the place of a
            // shader none of whose subshaders runs here, the error shader after the swap.
            if (device != nullptr)
                shader->PrepareForDevice(*device);
            shader = &shader->GetShaderForDrawing();
            int32_t subShader = -1;
            if (replacement != nullptr)
            {
                subShader = 0;
                if (hasTag)
                {
                    const int32_t value = shader->GetTagValue(results.replacementTag, false);
                    if (value < 0)
                        continue;
                    subShader = replacement->FindSubShaderWithTag(results.replacementTag, value);
                    if (subShader < 0)
                        continue;
                }
                if (subShader >= replacement->GetSubShaderCount())
                    continue;
            }
            int32_t queue = material->GetCustomRenderQueue();
            if (queue < 0)
                queue = replacement != nullptr ? replacement->GetSubShader(subShader).queue : shader->GetQueue();

            RenderQueueEntry entry;
            entry.material = material;
            entry.queue = static_cast<int16_t>(queue);
            entry.subMesh = static_cast<int16_t>(renderer.GetSubMeshIndex(i));
            entry.subShader = static_cast<int16_t>(subShader);
            entry.materialIndex = static_cast<uint16_t>(i);
            entry.lightmapIndex = static_cast<uint16_t>(renderer.GetLightmapIndex() & 0xFF);
            entry.secondarySortKey = static_cast<int16_t>(renderer.GetSecondarySortKey());
            entry.staticBatchKey = static_cast<int32_t>(renderer.GetStaticBatchKey());
            entry.sortDistance = sortDistance;
            entry.viewDepth = -viewZ;
            entry.node = &node;
            entry.shader = replacement != nullptr ? replacement : shader;
            entry.sortingKey = renderer.GetSortingKey();
            (queue <= kLastOpaqueRenderQueue ? m_OpaqueQueue : m_TransparentQueue).push_back(entry);
        }
    }
}

void CameraRenderLoop::Render(int32_t renderingPath, CullResults& results, bool skipCustomRenderers)
{
    WireframeScope wireframe;
    m_CullResults = &results;
    m_ShadowCullData = nullptr;
    Prepare(skipCustomRenderers, results.replacementShader != nullptr);
    BuildQueues(results);
    const bool linear = IsLinearColorSpace();

    m_QueueFirst = 0;
    m_QueueEnd = kOpaqueQueueRangeEnd;
    RunRange(renderingPath, m_OpaqueQueue, true);

    GfxDevice* device = GetCurrentGfxDevice();
    if (linear && device != nullptr)
        device->SetSRGBWrite(true);
    m_Camera.RenderSkybox();
    if (linear && device != nullptr)
        device->SetSRGBWrite(false);
    RenderImageEffects(m_Camera.GetTargetTextureObject(), true);

    m_QueueFirst = kOpaqueQueueRangeEnd;
    m_QueueEnd = kTransparentQueueRangeEnd;
    RunRange(renderingPath, m_TransparentQueue, false);

    m_CullResults = nullptr;
    m_ShadowCullData = nullptr;
}

void CameraRenderLoop::RunRange(int32_t renderingPath, RenderQueue& queue, bool opaqueRange)
{
    const RenderPathLoops& loops = g_RenderPathLoops;
    if (renderingPath == 2 && opaqueRange && loops.runPrePassLighting != nullptr)
    {
        RenderQueue forwardEntries;
        loops.runPrePassLighting(*this, queue, forwardEntries);
        if (!forwardEntries.empty() && loops.runForward != nullptr)
            loops.runForward(*this, forwardEntries, true, true, false);
        return;
    }
    if (renderingPath == 0 && loops.runVertexLit != nullptr)
    {
        loops.runVertexLit(*this, queue, opaqueRange, opaqueRange);
        return;
    }
    if (renderingPath != 0 && loops.runForward != nullptr)
    {
        loops.runForward(*this, queue, opaqueRange, false, opaqueRange);
        return;
    }
    // No loop for the path yet: the clear, the custom renderers and, in a replacement render,
    // the queue through the replacement shader.
    if (opaqueRange)
        m_Camera.Clear(false);
    if (m_ReplacementShaderInUse && m_CullResults != nullptr && !queue.empty())
    {
        const std::string& tag =
            m_CullResults->replacementTagSet ? GetShaderTagName(m_CullResults->replacementTag) : std::string();
        DrawQueueWithReplacement(queue, *m_CullResults->replacementShader, tag);
    }
    if (!m_SkipCustomRenderers && m_CullResults != nullptr)
        DrawCustomRenderersInRange(*m_CullResults, m_QueueFirst, m_QueueEnd);
}

void CameraRenderLoop::AddTemporaryTexture(Object* texture)
{
    if (texture == nullptr)
        return;
    if (m_TemporaryTextureCount >= kMaxCameraTemporaryTextures)
    {
        // The list is full: the texture goes back to the pool now instead of past the list.
        ReportLogMessage("A camera render holds at most 8 temporary textures; the texture is released at once.", 0, "",
                         __LINE__, kLogModeError, m_Camera.GetInstanceID());
        if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.releaseTemporary != nullptr)
            textures.releaseTemporary(*texture);
        return;
    }
    m_TemporaryTextures[m_TemporaryTextureCount++] = texture;
}

void CameraRenderLoop::ReleaseTemporaryTextures()
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    for (int32_t i = 0; i < m_TemporaryTextureCount; ++i)
    {
        if (textures.releaseTemporary != nullptr && m_TemporaryTextures[i] != nullptr)
            textures.releaseTemporary(*m_TemporaryTextures[i]);
        m_TemporaryTextures[i] = nullptr;
    }
    m_TemporaryTextureCount = 0;
}

void DrawCustomRenderersInRange(CullResults& results, int32_t first, int32_t end)
{
    if (!HasCameraRegistry())
        return;
    const CameraRegistry::CustomRendererMap& renderers = GetCameraRegistry().GetCustomRenderers();
    for (auto it = renderers.lower_bound(first); it != renderers.end() && it->first < end; ++it)
        it->second->RenderCustom(results);
}
