#include "Runtime/Camera/ForwardObjectLights.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cstring>

namespace forward_object_lights
{
constexpr float kRenderModeBias = 1000.0f;
// Neighbouring importances closer than this fade into each other at the pixel and vertex quotas.
constexpr float kCrossfadeRange = 1000.0f;
constexpr int32_t kMaxForwardVertexLights = 4;
constexpr int32_t kMaxVertexLitLights = 8;
// 2·√π: the ambient colour as the constant band's coefficient.
constexpr float kAmbientToSH = 3.5449078f;
constexpr float kLightToSH = 2.956793f;

float RenderModeBias(int32_t renderMode)
{
    switch (renderMode)
    {
    case kLightRenderModeImportant: return kRenderModeBias;
    case kLightRenderModeNotImportant: return -kRenderModeBias;
    default: return 0.0f;
    }
}

// Render modes other than the three known ones count as auto.
int32_t EffectiveRenderMode(int32_t renderMode)
{
    return renderMode == kLightRenderModeImportant || renderMode == kLightRenderModeNotImportant ? renderMode
                                                                                                 : kLightRenderModeAuto;
}

template <class T>
T* AppendBytes(LightRecordBuffer& buffer, size_t bytes, size_t& offset)
{
    offset = buffer.size();
    buffer.ResizeUninitialized(offset + bytes);
    // A buffer that cannot grow keeps its size (the allocator reports the failure): no room to
    // hand out.
    if (buffer.size() != offset + bytes)
        return nullptr;
    return reinterpret_cast<T*>(buffer.data() + offset);
}

float CrossfadeAt(const LightImportance* sorted, size_t n, int64_t position)
{
    if (position < 1 || position >= static_cast<int64_t>(n) - 1)
        return 1.0f;
    const float before = sorted[position - 1].importance;
    const float after = sorted[position + 1].importance;
    if (!(before - after < kCrossfadeRange))
        return 1.0f;
    return std::clamp((sorted[position].importance - after) / (before - after + 0.001f), 0.0f, 1.0f);
}

bool RendererUsesProbes(const BaseRenderer& renderer, const LightProbes* probes)
{
    // The scene's probes first: without them no renderer needs asking.
    return probes != nullptr && probes->GetUsableTetrahedronCount() > 0 &&
           renderer.GetRendererType() != kRendererTypeIntermediate && renderer.UsesLightProbes();
}

// The frame's main light when it lights this renderer in the base pass, else null.
const ActiveLight* FrameMainLightFor(const BaseRenderer& renderer, const ActiveLights& activeLights, bool usesProbes,
                                     const ForwardObjectLightsOptions& options)
{
    if (!activeLights.hasMainLight)
        return nullptr;
    const ActiveLight& candidate = activeLights.lights[0];
    const bool inLayer = (candidate.cullingMask & (1u << (renderer.GetLayer() & 31))) != 0;
    const bool bakedForProbes = usesProbes && !options.dualLightmaps && candidate.lightmapping == kLightmappingAuto;
    return inLayer && !candidate.hasCookie && !bakedForProbes ? &candidate : nullptr;
}

int32_t VertexLitLightLimit(size_t count)
{
    return static_cast<int32_t>(
        std::min<int64_t>({GetGraphicsCaps().maxLights, kMaxVertexLitLights, static_cast<int64_t>(count)}));
}
} // namespace forward_object_lights

float ComputeLightImportance(const ActiveLight& active, const Vector3f& p)
{
    const Light& light = *active.light;
    const ColorRGBAf& color = light.GetColor();
    float importance = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
    if (active.type == kLightDirectional)
    {
        if (light.GetShadowType() != kShadowNone)
            importance *= 16.0f;
    }
    else
        importance *= LightAttenuation(light.GetRange(), SqrMagnitude(p - light.GetWorldPosition()));
    return importance + forward_object_lights::RenderModeBias(active.renderMode);
}

void SortLightsByImportance(const int32_t* lightIndices, size_t count, const ActiveLights& activeLights,
                            const Vector3f& p, DynamicArray<LightImportance>& sorted)
{
    sorted.ResizeUninitialized(count);
    for (size_t i = 0; i < count; ++i)
        sorted[i] = {lightIndices[i], ComputeLightImportance(activeLights.lights[lightIndices[i]], p)};
    std::sort(sorted.begin(), sorted.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

void AddLightToSH(const VisibleNode& node, const Light& light, float* sh, float weight)
{
    const Vector3f p = node.worldAABB.m_Center;
    Vector3f d(0.0f, 0.0f, 0.0f);
    float k = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        d = -light.GetWorldDirection();
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - p;
        const float length = Magnitude(toLight);
        if (length > 1e-5f)
            d = toLight / length;
        // A large object is lit as if the light stood no nearer than its bounds reach.
        const Vector3f s = node.localAABB.m_Extent / node.inverseScale;
        const float a = SqrMagnitude(s);
        const float rangeSquared = light.GetRange() * light.GetRange();
        if (a > rangeSquared)
            k *= rangeSquared / a;
        k *= LightAttenuation(light.GetRange(), std::max(a, SqrMagnitude(p - light.GetWorldPosition())));
    }
    const ColorRGBAf color = IsLinearColorSpace() ? LinearColorFromSRGB(light.GetColor()) : light.GetColor();
    const float basis[9] = {0.2820948f,
                            -0.48860252f * d.y,
                            0.48860252f * d.z,
                            -0.48860252f * d.x,
                            1.0925485f * d.x * d.y,
                            -1.0925485f * d.y * d.z,
                            0.9461747f * (d.z * d.z - 1.0f / 3.0f),
                            -1.0925485f * d.x * d.z,
                            0.54627424f * (d.x * d.x - d.y * d.y)};
    const float channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
    {
        const float f = 2.0f * weight * k * channels[c] * forward_object_lights::kLightToSH;
        for (int i = 0; i < 9; ++i)
            sh[3 * i + c] += f * basis[i];
    }
}

size_t BuildForwardObjectLights(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                                const ActiveLights& activeLights, const VisibleNode& node,
                                const ForwardObjectLightsOptions& options)
{
    using namespace forward_object_lights;
    BaseRenderer& renderer = *node.renderer;
    const bool usesProbes = RendererUsesProbes(renderer, options.probes);

    size_t n = count;
    if (!options.vertexLitFallback)
    {
        // Culling lists the on-screen lights first.
        for (n = 0; n < count && !activeLights.lights[lightIndices[n]].offScreen; ++n)
        {
        }
    }
    DynamicArray<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(lightIndices, n, activeLights, node.worldAABB.m_Center, sorted);

    size_t offset = 0;
    if (AppendBytes<ForwardObjectLights>(buffer, sizeof(ForwardObjectLights), offset) == nullptr)
        return kNoLightRecord;
    const auto record = [&]() -> ForwardObjectLights& {
        return *reinterpret_cast<ForwardObjectLights*>(buffer.data() + offset);
    };
    std::memset(record().sh, 0, sizeof(record().sh));
    record().mainLight = nullptr;
    record().additiveLightCount = 0;
    record().vertexLightCount = 0;
    record().pixelFade = 1.0f;
    record().vertexFade = 1.0f;

    if (options.vertexLitFallback)
    {
        const int32_t m = VertexLitLightLimit(n);
        record().vertexLightCount = m;
        size_t listOffset = 0;
        const ActiveLight** list = AppendBytes<const ActiveLight*>(buffer, m * sizeof(const ActiveLight*), listOffset);
        if (list == nullptr)
            return kNoLightRecord;
        for (int32_t i = 0; i < m; ++i)
            list[i] = &activeLights.lights[sorted[i].activeLightIndex];
        return offset;
    }

    const ActiveLight* mainLight = FrameMainLightFor(renderer, activeLights, usesProbes, options);

    float sh[kLightProbeCoefficientCount] = {};
    sh[0] = options.ambient.r * kAmbientToSH;
    sh[1] = options.ambient.g * kAmbientToSH;
    sh[2] = options.ambient.b * kAmbientToSH;

    DynamicArray<const ActiveLight*> additive(kMemTempAlloc);
    additive.Reserve(n);
    const ActiveLight* vertex[kMaxForwardVertexLights + 1] = {};
    int32_t vertexCount = 0;
    int64_t crossover = -1;
    for (size_t i = 0; i < n; ++i)
    {
        const ActiveLight& light = activeLights.lights[sorted[i].activeLightIndex];
        const int32_t renderMode = EffectiveRenderMode(light.renderMode);
        const bool neededOnLightmap = options.lightmapped && light.lightmapping == kLightmappingRealtimeOnly;
        // Only the main light itself is skipped here: a light that failed the main-light rules
        // is lit like any other.
        if (mainLight == &light && !neededOnLightmap)
            continue;
        if (mainLight == nullptr && light.type == kLightDirectional && renderMode != kLightRenderModeNotImportant &&
            !light.hasCookie && !neededOnLightmap)
            mainLight = &light;
        else if ((renderMode == kLightRenderModeImportant ||
                  (renderMode != kLightRenderModeNotImportant &&
                   static_cast<int32_t>(additive.size()) < options.pixelLightCount)) &&
                 !options.noAdditivePass)
        {
            additive.push_back(&light);
            if (static_cast<int32_t>(additive.size()) == options.pixelLightCount &&
                renderMode != kLightRenderModeImportant)
                crossover = static_cast<int64_t>(i);
        }
        else if (options.lightmapped)
        {
        }
        else if (light.type == kLightDirectional || vertexCount >= kMaxForwardVertexLights)
            AddLightToSH(node, *light.light, sh, 1.0f);
        else
            vertex[vertexCount++] = &light;
    }

    float pixelFade = 1.0f;
    const int32_t vertexCountBefore = vertexCount;
    bool capped = false;
    if (crossover >= 0)
    {
        pixelFade = CrossfadeAt(sorted.data(), n, crossover);
        if (pixelFade != 1.0f && !options.lightmapped)
        {
            const ActiveLight& faded = activeLights.lights[sorted[crossover].activeLightIndex];
            if (faded.type == kLightDirectional)
                AddLightToSH(node, *faded.light, sh, 1.0f - pixelFade);
            else
            {
                // The last additive light also lights the object per vertex with the rest.
                for (int32_t j = std::min(vertexCount, kMaxForwardVertexLights - 1); j > 0; --j)
                    vertex[j] = vertex[j - 1];
                vertex[0] = additive[additive.size() - 1];
                capped = vertexCount >= kMaxForwardVertexLights;
                vertexCount = std::min(vertexCount + 1, kMaxForwardVertexLights);
            }
        }
    }

    float vertexFade = 1.0f;
    if (vertexCount >= 1)
    {
        const int64_t v = static_cast<int64_t>(additive.size()) + vertexCountBefore - (capped ? 2 : 1);
        vertexFade = CrossfadeAt(sorted.data(), n, v);
    }

    if (usesProbes)
    {
        float probeSH[kLightProbeCoefficientCount];
        float weights[4];
        float hullParameter = 0.0f;
        int32_t hint = -1;
        LightProbes::Interpolate(*options.probes, renderer.GetLightProbePosition(node.worldAABB.m_Center), &renderer,
                                 probeSH, hint, weights, hullParameter);
        for (int j = 0; j < kLightProbeCoefficientCount; ++j)
            sh[j] += probeSH[j];
    }

    const size_t listCount = additive.size() + static_cast<size_t>(vertexCount);
    size_t listOffset = 0;
    const ActiveLight** list =
        AppendBytes<const ActiveLight*>(buffer, listCount * sizeof(const ActiveLight*), listOffset);
    if (list == nullptr)
        return kNoLightRecord;
    std::copy(additive.begin(), additive.end(), list);
    std::copy(vertex, vertex + vertexCount, list + additive.size());

    ForwardObjectLights& out = record();
    std::memcpy(out.sh, sh, sizeof(sh));
    out.mainLight = mainLight;
    out.additiveLightCount = static_cast<int32_t>(additive.size());
    out.vertexLightCount = vertexCount;
    out.pixelFade = pixelFade;
    out.vertexFade = vertexFade;
    return offset;
}

size_t SharedLightRecords::ForwardRecord(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                                         const ActiveLights& activeLights, const VisibleNode& node,
                                         const ForwardObjectLightsOptions& options)
{
    using namespace forward_object_lights;
    if (count != 0 || RendererUsesProbes(*node.renderer, options.probes))
        return BuildForwardObjectLights(buffer, lightIndices, count, activeLights, node, options);
    // Without lights of its own an object's record holds the ambient term and at most the
    // frame's main light; the fallback's holds neither.
    const int kind = options.vertexLitFallback                                                        ? 0
                     : FrameMainLightFor(*node.renderer, activeLights, false, options) == nullptr ? 1
                                                                                                    : 2;
    if (m_Forward[kind] == kNone)
    {
        m_Forward[kind] = BuildForwardObjectLights(buffer, lightIndices, count, activeLights, node, options);
        if (kind < 2 && m_Forward[kind] != kNone && m_SceneLetsShare[kind])
            m_Shared[kind] = Shared{m_Forward[kind], ForwardRecordHasAdditiveLights(buffer, m_Forward[kind])};
    }
    return m_Forward[kind];
}

size_t SharedLightRecords::VertexLit(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                                     const ActiveLights& activeLights, const VisibleNode& node)
{
    if (count != 0)
        return BuildVertexLitObjectLights(buffer, lightIndices, count, activeLights, node);
    if (m_VertexLit == kNone)
        m_VertexLit = BuildVertexLitObjectLights(buffer, lightIndices, count, activeLights, node);
    return m_VertexLit;
}

size_t BuildVertexLitObjectLights(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                                  const ActiveLights& activeLights, const VisibleNode& node)
{
    DynamicArray<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(lightIndices, count, activeLights, node.worldAABB.m_Center, sorted);
    const int32_t m = forward_object_lights::VertexLitLightLimit(count);
    size_t offset = 0;
    if (forward_object_lights::AppendBytes<VertexLitObjectLights>(
            buffer, sizeof(VertexLitObjectLights) + m * sizeof(const ActiveLight*), offset) == nullptr)
        return kNoLightRecord;
    VertexLitObjectLights& record = *reinterpret_cast<VertexLitObjectLights*>(buffer.data() + offset);
    record.count = m;
    record.reserved = 0;
    const ActiveLight** list = reinterpret_cast<const ActiveLight**>(&record + 1);
    for (int32_t i = 0; i < m; ++i)
        list[i] = &activeLights.lights[sorted[i].activeLightIndex];
    return offset;
}

const LightProbes* GetSceneLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsIfExists();
    const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    return probes != nullptr && probes->GetUsableTetrahedronCount() > 0 ? probes : nullptr;
}
