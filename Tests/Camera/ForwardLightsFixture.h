#pragma once
// Lights on game objects placed in the world, the camera's active lights made from them by hand
// (as culling would list them), and a visible node of a probe-aware test renderer at the origin.
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tests/Camera/LightProbeFixture.h"

#include <functional>
#include <numeric>
#include <string>
#include <vector>

class ForwardLightsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        m_SavedKeywords = GetGlobalShaderKeywords().GetMask();
        m_Node.renderer = &m_Renderer;
        m_Node.worldAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        m_Node.localAABB = m_Node.worldAABB;
        m_Renderer.useProbes = false;
        light_probe_fixture::Load(m_ProbeAsset, light_probe_fixture::MakeBoxProbes(-1, light_probe_fixture::HullRays::Diagonal));
    }
    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        GetGlobalShaderKeywords().SetMask(m_SavedKeywords);
        SetLinearColorSpace(false);
        CameraTest::TearDown();
    }

public:
    // A light at a position; `eulerDegrees` turns it (a directional light shines along its +z).
    Light* MakeLight(const char* name, int32_t type, const Vector3f& position, float intensity = 1.0f,
                     const Vector3f& eulerDegrees = Vector3f(0.0f, 0.0f, 0.0f),
                     const std::function<void(Light&)>& configure = nullptr)
    {
        Light* light = MakeLightObject(m_Made, name, type, position, eulerDegrees, configure);
        light->SetIntensity(intensity);
        return light;
    }

    // Appends the light as culling would list it; answers its index.
    int32_t AddActive(Light* light, const std::function<void(ActiveLight&)>& configure = nullptr)
    {
        ActiveLight active;
        active.light = light;
        active.type = light->GetType();
        active.renderMode = light->GetRenderMode();
        active.cullingMask = light->GetCullingMask();
        active.hasCookie = light->HasCookie();
        active.lightmapping = light->GetEffectiveLightmapping();
        active.onScreen = true;
        if (configure)
            configure(active);
        m_Active.lights.push_back(active);
        return static_cast<int32_t>(m_Active.lights.size()) - 1;
    }

    // The record for the object lit by the given active lights (all of them by default).
    const ForwardObjectLights& Build(const ForwardObjectLightsOptions& options, std::vector<int32_t> indices = {})
    {
        if (indices.empty())
        {
            indices.resize(m_Active.lights.size());
            std::iota(indices.begin(), indices.end(), 0);
        }
        m_Offset = BuildForwardObjectLights(m_Buffer, indices.data(), indices.size(), m_Active, m_Node, options);
        return GetForwardObjectLights(m_Buffer, m_Offset);
    }

    static std::vector<std::string> Names(const ActiveLight* const* lights, int32_t count)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i)
            names.push_back(lights[i]->light->GetName());
        return names;
    }

    GraphicsCaps m_SavedCaps;
    uint64_t m_SavedKeywords = 0;
    light_probe_fixture::ProbeRenderer m_Renderer;
    LightProbes m_ProbeAsset{kMemBaseObject, ObjectCreationMode::Default};
    const LightProbes* m_Probes = &m_ProbeAsset;
    VisibleNode m_Node;
    ActiveLights m_Active;
    LightRecordBuffer m_Buffer{kMemRenderer};
    size_t m_Offset = 0;
};
