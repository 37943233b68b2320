#include "Runtime/Renderers/MeshFilter.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(MeshFilter)

namespace
{
constexpr int32_t kMeshParticleEmitterClassID = 87;

MeshParticleEmitterMeshFunction g_EmitterMesh = nullptr;

void OnMeshFilterDidAddComponent(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

void InitializeMeshFilterClass()
{
    RegisterRenamedFieldsOfClass(MeshFilter::kClassName);
    if (GetMessageHandlerTable() != nullptr)
        MeshFilter::RegisterMessageHandlers();
}

// The game object's renderer and emitter are told only when the filter is attached.
void PushMesh(GameObject& gameObject, PPtr<Mesh> mesh, bool onlyWhenDifferent)
{
    if (Component* component = gameObject.FindComponentExact(MeshRenderer::kClassID))
    {
        auto& renderer = static_cast<MeshRenderer&>(*component);
        if (!onlyWhenDifferent || renderer.GetSharedMesh() != mesh)
            renderer.SetSharedMesh(mesh);
    }
    if (g_EmitterMesh != nullptr)
        if (Component* emitter = gameObject.FindComponentDerivedFrom(kMeshParticleEmitterClassID))
            g_EmitterMesh(*emitter, mesh);
}
} // namespace

MeshFilter* ScriptingObjectToMeshFilter(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<MeshFilter>(wrapper);
}

MeshFilter* ScriptingObjectToMeshFilterOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<MeshFilter>(wrapper);
}

void SetMeshParticleEmitterMeshFunction(MeshParticleEmitterMeshFunction function)
{
    g_EmitterMesh = function;
}

bool IsMeshParticleEmitterMeshFunctionInstalled()
{
    return g_EmitterMesh != nullptr;
}

void MeshFilter::RegisterMessageHandlers()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &OnMeshFilterDidAddComponent, kOnDidAddComponent.parameterKind);
}

void MeshFilter::RegisterClassCallbacks()
{
    ClassRegistration<MeshFilter>::RegisterClassCallbacks(&InitializeMeshFilterClass);
}

void MeshFilter::Awaken(AwakeMode mode)
{
    Component::Awaken(mode);
    AssignMeshToRenderer();
}

Mesh* MeshFilter::GetSharedMesh() const
{
    if (m_Mesh.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(m_Mesh.GetInstanceID());
    return object != nullptr && object->GetClassID() == Mesh::kClassID ? static_cast<Mesh*>(object) : nullptr;
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (GameObject* gameObject = GetGameObject())
        PushMesh(*gameObject, m_Mesh, false);
}

void MeshFilter::AssignMeshToRenderer()
{
    if (GameObject* gameObject = GetGameObject())
        PushMesh(*gameObject, m_Mesh, true);
}
