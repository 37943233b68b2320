#include "Runtime/Camera/RenderLoopHelpers.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <atomic>
#include <cassert>

namespace
{
// The RGBM capability level from which lightmaps are stored RGBM-encoded.
constexpr int32_t kRGBMLightmapLevel = 3;

bool HasOnlyUnlitPasses(SubShader& subShader)
{
    if (subShader.GetPassCount() == 0)
        return false;
    for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        if (subShader.GetPass(pass).GetLightMode() != ShaderLightMode::Always)
            return false;
    return true;
}
} // namespace

int32_t FindVertexLitSubShader(Shader& shader, bool lightmapped)
{
    const int32_t index = shader.GetSubShaderForRenderPath(lightmapped ? ShaderRenderPath::VertexLitLightmaps
                                                                       : ShaderRenderPath::VertexLit);
    if (index >= 0)
        return index;
    const int32_t active = shader.GetActiveSubShaderIndex();
    if (active >= 0 && active < shader.GetSubShaderCount() && HasOnlyUnlitPasses(shader.GetSubShader(active)))
        return active;
    return -1;
}

RGBMLightmapCapability& GetRGBMLightmapCapability()
{
    static RGBMLightmapCapability capability;
    return capability;
}

bool AreRGBMLightmapsSupported()
{
    const RGBMLightmapCapability& capability = GetRGBMLightmapCapability();
    return capability.level >= kRGBMLightmapLevel && capability.enabled;
}

float GetGroupLODFade(CullResults* results, const VisibleNode& node)
{
    const LODGroup* group = node.renderer != nullptr ? node.renderer->GetLODGroup() : nullptr;
    if (group == nullptr || results == nullptr || !results->HasArrays())
        return kNoLODFade;
    const DynamicArray<float>& fades = results->GetLODFades();
    const int32_t index = group->GetRegistryIndex();
    if (index < 0 || static_cast<size_t>(index) >= fades.size() || fades[static_cast<size_t>(index)] <= 0.0f)
        return kNoLODFade;
    return fades[static_cast<size_t>(index)];
}

VisibleNodeRange::VisibleNodeRange(CullResults* results)
{
    if (results == nullptr || !results->HasArrays())
        return;
    const DynamicArray<VisibleNode>& nodes = results->GetVisibleNodes();
    m_Begin = reinterpret_cast<uintptr_t>(nodes.data());
    m_Bytes = nodes.size() * sizeof(VisibleNode);
}

CustomRendererWalk::CustomRendererWalk(CameraRenderLoop& loop)
    : m_Loop(loop), m_Active(!loop.SkipsCustomRenderers() && loop.GetCullResults() != nullptr && HasCameraRegistry()),
      m_NextKey(loop.GetQueueRangeFirst())
{
}

void CustomRendererWalk::RunUpTo(int32_t queue)
{
    RunWhile(queue, true);
}

void CustomRendererWalk::RunRest()
{
    RunWhile(m_Loop.GetQueueRangeEnd(), false);
}

void CustomRendererWalk::RunWhile(int32_t limit, bool inclusive)
{
    if (!m_Active)
        return;
    // The map is searched again after every call: a renderer may leave the registry while it draws.
    for (;;)
    {
        const CameraRegistry::CustomRendererMap& renderers = GetCameraRegistry().GetCustomRenderers();
        auto it = renderers.lower_bound(m_NextKey);
        for (size_t skipped = 0; skipped < m_CalledAtNextKey && it != renderers.end() && it->first == m_NextKey; ++skipped)
            ++it;
        if (it == renderers.end() || (inclusive ? it->first > limit : it->first >= limit))
            return;
        if (it->first == m_NextKey)
            ++m_CalledAtNextKey;
        else
        {
            m_NextKey = it->first;
            m_CalledAtNextKey = 1;
        }
        it->second->RenderCustom(*m_Loop.GetCullResults());
    }
}

void DrawRendererNow(GfxDevice& device, const VisibleNode& node, int32_t subMesh, const ShaderChannelMap& channels)
{
    SetDeviceWorldMatrix(device, node.worldMatrix, node.transformType);
    node.renderer->Render(subMesh, channels);
}

void PerObjectDeviceValues::SetNow(float lodFade, float inverseScale)
{
    if (m_IdentityWorld)
        SetDeviceWorldMatrix(m_Device, Matrix4x4f(), 0);
    if (m_RenderSettings != nullptr)
        m_RenderSettings->ApplyAmbient();
    SetLODFadeAndInverseScale(m_Device, lodFade, inverseScale);
}

uint64_t PassSelectionCache::NextEpoch()
{
    // Cameras may be drawn from more than one thread over a run; epochs must never repeat.
    static std::atomic<uint64_t> s_LastEpoch{0};
    return s_LastEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
}
