#pragma once
// Cameras from the camera fixture looking down +z from the origin, renderers registered with the
// scene's registry the way renderer components do it, and a terrain that counts its calls.
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tests/Camera/PreCullListener.h"
#include "Tests/Camera/TestRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A test renderer that may hold one material and act when a camera is about to draw it.
class CullTestRenderer : public TestRenderer
{
public:
    using TestRenderer::TestRenderer;
    int32_t GetMaterialCount() const override { return m_Material.IsNull() ? 0 : 1; }
    PPtr<Material> GetMaterial(int32_t) const override { return m_Material; }
    void WillRenderObject() override
    {
        if (onWillRender)
            onWillRender(*this);
    }
    PPtr<Material> m_Material;
    std::function<void(CullTestRenderer&)> onWillRender;
};

// A terrain that counts its preparations and hands over one node.
class CountingTerrain : public ITerrainManager
{
public:
    PhysicsHeightField* GetPhysicsHeightField(Heightmap&) override { return nullptr; }
    int32_t GetPhysicMaterialIndex(const Heightmap&) override { return 0; }
    Vector3f GetHeightmapSize(const Heightmap&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    bool GetHeightAtPoint(const Object*, const Vector3f&, const Vector3f&, float&) override { return false; }
    void CullAllTerrains(uint32_t cullingMask) override { masks.push_back(cullingMask); }
    void AddTerrain(TerrainInstance&) override {}
    void RemoveTerrain(TerrainInstance&) override {}
    TerrainInstance* GetActiveTerrain() override { return nullptr; }
    const DynamicArray<TerrainInstance*>& GetTerrainList() override { return terrains; }
    void CollectTerrainRenderers(const RendererNode*& nodes, const AABB*& bounds, size_t& count) override
    {
        nodes = &node;
        bounds = &box;
        count = 1;
    }
    std::vector<uint32_t> masks;
    DynamicArray<TerrainInstance*> terrains;
    RendererNode node;
    AABB box{Vector3f(0.0f, 0.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f)};
};

class CameraCullingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        m_SavedTerrainManager = GetITerrainManager();
        PreCullListener::Reset();
    }
    void TearDown() override
    {
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        for (auto& renderer : m_Renderers)
        {
            if (renderer->GetSceneHandle() >= 0)
                registry.UnregisterRenderer(renderer->GetSceneHandle());
        }
        registry.ApplyDeferredRemovals();
        registry.ClearSceneIntermediateRenderers();
        m_Renderers.clear();
        SetITerrainManager(m_SavedTerrainManager);
        GetGraphicsCaps() = m_SavedCaps;
        PreCullListener::Reset();
        CameraTest::TearDown();
    }

    CullTestRenderer& AddRenderer(const std::string& name, const Vector3f& position, int32_t layer = 0)
    {
        auto renderer = std::make_unique<CullTestRenderer>(name, layer, &m_Log);
        renderer->MoveTo(position);
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        renderer->SetSceneHandle(registry.RegisterRenderer(*renderer));
        m_Renderers.push_back(std::move(renderer));
        return *m_Renderers.back();
    }

    static std::vector<std::string> VisibleNames(CullResults& results)
    {
        std::vector<std::string> names;
        for (const VisibleNode& node : results.GetVisibleNodes())
            names.push_back(static_cast<TestRenderer*>(node.renderer)->GetName());
        return names;
    }

    std::vector<std::unique_ptr<CullTestRenderer>> m_Renderers;
    std::vector<std::string> m_Log;
    GraphicsCaps m_SavedCaps;
    ITerrainManager* m_SavedTerrainManager = nullptr;
};

