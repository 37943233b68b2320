#pragma once
// Game objects with mesh filters and mesh renderers in a fresh scene registry, with the
// renderers' message handlers and a recorder of the visibility messages.
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// "OnBecameVisible"/"OnBecameInvisible" as the filter of the object heard them.
inline std::vector<std::string>& HeardVisibility()
{
    static std::vector<std::string> heard;
    return heard;
}

inline void RecordVisibilityMessage(Object*, int32_t messageID, const MessagePayload&)
{
    HeardVisibility().push_back(GetMessageHandlerTable()->GetMessageName(messageID));
}

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject::InitializeClass();
        CreateMessageTables();
        Renderer::RegisterMessageHandlers();
        MeshRenderer::RegisterMessageHandlers();
        MeshFilter::RegisterMessageHandlers();
        for (const MessageDefinition* message : {&kOnBecameVisible, &kOnBecameInvisible})
            RegisterMessageHandler(MeshFilter::kClassID, *message, &RecordVisibilityMessage, message->parameterKind);
        BuildMessageTables();
        DestroySceneRendererRegistry();
        CreateSceneRendererRegistry();
        HeardVisibility().clear();
    }
    void TearDown() override
    {
        m_Made.DeleteAll();
        m_Meshes.clear();
        if (GameObject* root = Renderer::GetHiddenRootIfExists())
            DestroyGameObjectHierarchy(*root);
        Renderer::ForgetHiddenRoot();
        Renderer::RunQueuedUpdates();
        DestroySceneRendererRegistry();
        CreateSceneRendererRegistry();
        DestroyMessageTables();
        GameObject::CleanupClass();
    }

    template <class T>
    T* Make()
    {
        return m_Made.Make<T>();
    }

    Mesh* MakeMesh(const MeshGeometry& geometry, const char* name = "Mesh")
    {
        MeshPointer mesh = NewMesh(name);
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        m_Meshes.push_back(std::move(mesh));
        return m_Meshes.back().get();
    }

    // An object with a transform, a filter holding the mesh and a renderer with one material
    // slot, awakened as a loaded scene is, then activated when asked.
    MeshRenderer* MakeMeshObject(Mesh* mesh, bool active = true, const Vector3f& position = Vector3f(0, 0, 0),
                                 const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GameObject* gameObject = Make<GameObject>();
        gameObject->SetName("Shown");
        Transform* transform = Make<Transform>();
        MeshFilter* filter = Make<MeshFilter>();
        MeshRenderer* renderer = Make<MeshRenderer>();
        filter->SetSharedMesh(PPtr<Mesh>(mesh));
        transform->SetLocalPosition(position);
        transform->SetLocalScale(scale);
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(filter);
        gameObject->AddComponentEntry(renderer);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            gameObject->GetComponentAtIndex(i)->Awaken(AwakeMode::LoadedOnDemand);
        if (active)
            gameObject->SetActive(true);
        return renderer;
    }

    static SceneRendererRegistry& Registry() { return GetSceneRendererRegistry(); }

    MadeObjects m_Made;
    std::vector<MeshPointer> m_Meshes;
};

// A quad of side `size` around the origin in the xy plane, with colours and normals.
inline MeshGeometry QuadGeometry(float size = 1.0f, ColorRGBA color = ColorRGBA(255, 255, 255))
{
    MeshGeometry g;
    const float h = size * 0.5f;
    g.positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    g.normals.assign(4, Vector3f(0, 0, -1));
    g.colors.assign(4, color);
    g.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    g.subMeshes.push_back({0, 2, 1, 0, 3, 2});
    return g;
}
