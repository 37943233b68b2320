#include "Modules/Terrain/Tree.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/WindZone.h"
#include "Runtime/Shaders/FastPropertyName.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Tree)

namespace
{
void OnTreeWillRenderObject(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}

void InitializeTreeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(Tree::kClassID, kOnWillRenderObject, &OnTreeWillRenderObject,
                               kOnWillRenderObject.parameterKind);
}
} // namespace

void Tree::RegisterClassCallbacks()
{
    ClassRegistration<Tree>::RegisterClassCallbacks(&InitializeTreeClass);
}

void Tree::OnWillRenderObject()
{
    GameObject* gameObject = GetGameObject();
    Component* found = gameObject != nullptr ? gameObject->FindComponentExact(MeshRenderer::kClassID) : nullptr;
    if (found == nullptr)
        return;
    auto& renderer = static_cast<MeshRenderer&>(*found);
    const Vector4f wind = GetWindForceAt(GetWindZoneList(), renderer.GetWorldAABB());
    Transform* transform = gameObject->GetTransform();
    const Vector3f local = transform != nullptr ? transform->InverseTransformDirection(Vector3f(wind.x, wind.y, wind.z))
                                                : Vector3f(wind.x, wind.y, wind.z);
    static const int32_t windName = FastPropertyName::FromString("_Wind");
    RendererPropertyStorage& block = renderer.GetOrCreatePropertyBlock();
    block.records.assign(1, CustomPropertyRecord{windName, 1, 4, 0});
    block.values = {local.x, local.y, local.z, wind.w};
    renderer.CommitPropertyBlock();
}
