#pragma once
// A renderer for the render-node tests until the renderer components exist: a box at a world
// matrix, a layer, and a log of the visibility messages it was sent (with its name).
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Foundation/Geometry/AABB.h"

#include <string>
#include <vector>

class TestRenderer : public BaseRenderer
{
public:
    explicit TestRenderer(std::string name = "Renderer", int32_t layer = 0, std::vector<std::string>* log = nullptr)
        : BaseRenderer(0), m_Name(std::move(name)), m_Layer(layer), m_Log(log)
    {
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    }

    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override
    {
        m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
        ++m_Updates;
    }
    void BecameVisible() override
    {
        BaseRenderer::BecameVisible();
        if (m_Log != nullptr)
            m_Log->push_back("OnBecameVisible " + m_Name);
    }
    void BecameInvisible() override
    {
        BaseRenderer::BecameInvisible();
        if (m_Log != nullptr)
            m_Log->push_back("OnBecameInvisible " + m_Name);
    }
    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }

    void MoveTo(const Vector3f& position)
    {
        m_WorldMatrix.SetTranslate(position);
        m_TransformDirty = true;
    }
    const std::string& GetName() const { return m_Name; }
    int GetUpdateCount() const { return m_Updates; }

private:
    std::string m_Name;
    int32_t m_Layer;
    std::vector<std::string>* m_Log;
    int m_Updates = 0;
};
