#pragma once
// Skinned meshes and skinned renderer objects made in code.
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Renderers/RendererFixture.h"

#include <cstring>
#include <vector>

// Influences of one bone per vertex.
inline std::vector<BoneInfluence> SingleBoneSkin(const std::vector<int32_t>& bones)
{
    std::vector<BoneInfluence> skin(bones.size());
    for (size_t v = 0; v < bones.size(); ++v)
    {
        skin[v].weight[0] = 1.0f;
        skin[v].boneIndex[0] = bones[v];
    }
    return skin;
}

// A mesh with the geometry, skin and bind poses (skin and bind poses may be empty), and the
// blend shapes given; the skinned stream holds positions and normals.
inline MeshPointer NewSkinnedMesh(const MeshGeometry& geometry, const std::vector<BoneInfluence>& skin,
                                  const std::vector<Matrix4x4f>& bindPoses, const BlendShapeData& shapes = {},
                                  const char* name = "Skinned")
{
    MeshPointer mesh = NewMesh(name);
    mesh->GetSkin() = skin;
    mesh->GetBindPoses() = bindPoses;
    mesh->GetBlendShapeData() = shapes;
    AssignMeshGeometry(*mesh, geometry);
    mesh->Awaken(AwakeMode::CreatedFromCode);
    return mesh;
}

// A strip of 2 x (segments + 1) vertices along y from 0 to `length`, the lower half on bone 0
// and the upper half on bone 1, with the bind poses of bones at y = 0 and y = length / 2.
inline MeshGeometry StripGeometry(float length = 2.0f, int segments = 4, float width = 0.5f)
{
    MeshGeometry g;
    for (int i = 0; i <= segments; ++i)
    {
        const float y = length * static_cast<float>(i) / static_cast<float>(segments);
        g.positions.push_back({-width * 0.5f, y, 0});
        g.positions.push_back({width * 0.5f, y, 0});
        g.normals.insert(g.normals.end(), 2, Vector3f(0, 0, -1));
    }
    std::vector<uint16_t> indices;
    for (int i = 0; i < segments; ++i)
    {
        const uint16_t b = static_cast<uint16_t>(2 * i);
        indices.insert(indices.end(), {b, uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3)});
    }
    g.subMeshes.push_back(indices);
    return g;
}

inline std::vector<BoneInfluence> StripSkin(int segments = 4)
{
    std::vector<int32_t> bones;
    for (int i = 0; i <= segments; ++i)
        bones.insert(bones.end(), 2, i * 2 > segments ? 1 : 0);
    return SingleBoneSkin(bones);
}

inline std::vector<Matrix4x4f> StripBindPoses(float length = 2.0f)
{
    Matrix4x4f first, second;
    first.SetTranslate(Vector3f(0, 0, 0));
    second.SetTranslate(Vector3f(0, -length * 0.5f, 0));
    return {first, second};
}

// The skinned renderer tests: the renderer fixture with the skinned renderer's handlers.
class SkinnedRendererTest : public RendererTest
{
protected:
    void SetUp() override
    {
        GameObject::InitializeClass();
        CreateMessageTables();
        Renderer::RegisterMessageHandlers();
        MeshRenderer::RegisterMessageHandlers();
        MeshFilter::RegisterMessageHandlers();
        SkinnedMeshRenderer::RegisterMessageHandlers();
        BuildMessageTables();
        DestroySceneRendererRegistry();
        CreateSceneRendererRegistry();
    }

    // An active object with a transform and a skinned renderer of the mesh, awakened as a
    // loaded scene is.
    SkinnedMeshRenderer* MakeSkinnedObject(Mesh* mesh, Transform* parent = nullptr, const char* name = "Skinned")
    {
        GameObject* gameObject = Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = Make<Transform>();
        SkinnedMeshRenderer* renderer = Make<SkinnedMeshRenderer>();
        renderer->Reset();
        renderer->SetMesh(PPtr<Mesh>(mesh));
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(renderer);
        if (parent != nullptr)
            transform->SetParent(parent);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        renderer->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        return renderer;
    }

    // A bare game object with a transform, placed in the world.
    Transform* MakeBone(const Vector3f& position, Transform* parent = nullptr,
                        const Quaternionf& rotation = Quaternionf::identity())
    {
        GameObject* gameObject = Make<GameObject>();
        Transform* transform = Make<Transform>();
        gameObject->AddComponentEntry(transform);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        if (parent != nullptr)
            transform->SetParent(parent);
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
        gameObject->SetActive(true);
        return transform;
    }

    Mesh* Keep(MeshPointer mesh)
    {
        m_Meshes.push_back(std::move(mesh));
        return m_Meshes.back().get();
    }
};

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Positions of stream 0 of a vertex buffer (the skinned vertices).
inline std::vector<Vector3f> SkinnedPositions(VBO& vbo)
{
    VertexStreamData mapped;
    std::vector<Vector3f> positions;
    if (!vbo.MapStream(mapped, 0))
        return positions;
    for (uint32_t v = 0; v < mapped.vertexCount; ++v)
    {
        Vector3f p;
        std::memcpy(&p, mapped.buffer + v * mapped.stride, sizeof(p));
        positions.push_back(p);
    }
    vbo.UnmapStream(0);
    return positions;
}
