#include "Runtime/Bindings/ComponentBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"

#include <cstdint>

namespace
{
// Every call but InternalGetGameObject works on the component's game object; a component
// attached to none is an engine rule violation, not a missing object.
GameObject& ComponentGameObjectOrRaise(ScriptingObject self)
{
    Component& component = *ScriptingObjectToComponentOrThrow(self);
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr)
        RaiseKestoException("The component is not attached to any game object!");
    return *gameObject;
}

ScriptingObject Component_InternalGetGameObject(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ScriptingObjectToComponentOrThrow(self)->GetGameObject());
}

ScriptingObject Component_InternalGetTransform(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ComponentGameObjectOrRaise(self).GetTransform());
}

ScriptingObject Component_get_rigidbody(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ComponentGameObjectOrRaise(self).FindComponentDerivedFrom(Rigidbody::kClassID));
}

ScriptingObject Component_get_camera(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ComponentGameObjectOrRaise(self).FindComponentExact(Camera::kClassID));
}

ScriptingObject Component_get_renderer(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ComponentGameObjectOrRaise(self).FindComponentDerivedFrom(Renderer::kClassID));
}

ScriptingObject Component_get_collider(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ComponentGameObjectOrRaise(self).FindComponentDerivedFrom(Collider::kClassID));
}

ScriptingObject Component_GetComponent(ScriptingObject self, ScriptingObject type)
{
    return ScriptingGetComponentOfType(ComponentGameObjectOrRaise(self), type);
}

ScriptingArray Component_GetComponents(ScriptingObject self, ScriptingObject type)
{
    return GetComponentsOfTypeAsArray(ComponentGameObjectOrRaise(self), type, false, false, true, false);
}

ScriptingArray Component_GetComponentsWithCorrectReturnType(ScriptingObject self, ScriptingObject type)
{
    return GetComponentsOfTypeAsArray(ComponentGameObjectOrRaise(self), type, true, false, true, false);
}

void Component_GetComponentsForListInternal(ScriptingObject self, ScriptingObject searchType,
                                            ScriptingObject listElementType, int32_t recursive,
                                            int32_t includeInactive, ScriptingObject resultList)
{
    GetComponentsOfTypeIntoList(ComponentGameObjectOrRaise(self), searchType, listElementType, recursive != 0,
                                includeInactive != 0, false, resultList);
}

void Component_SendMessage(ScriptingObject self, ScriptingString methodName, ScriptingObject value,
                           int32_t /*options*/)
{
    GameObject& gameObject = ComponentGameObjectOrRaise(self);
    SendMessageToGameObject(gameObject, ScriptingStringToUTF8(methodName).c_str(), value);
}
} // namespace

void RegisterComponentBindings()
{
    RegisterInternalCall("KestoEngine.Component::InternalGetGameObject", &Component_InternalGetGameObject);
    RegisterInternalCall("KestoEngine.Component::InternalGetTransform", &Component_InternalGetTransform);
    RegisterInternalCall("KestoEngine.Component::get_rigidbody", &Component_get_rigidbody);
    RegisterInternalCall("KestoEngine.Component::get_camera", &Component_get_camera);
    RegisterInternalCall("KestoEngine.Component::get_renderer", &Component_get_renderer);
    RegisterInternalCall("KestoEngine.Component::get_collider", &Component_get_collider);
    RegisterInternalCall("KestoEngine.Component::GetComponent", &Component_GetComponent);
    RegisterInternalCall("KestoEngine.Component::GetComponents", &Component_GetComponents);
    RegisterInternalCall("KestoEngine.Component::GetComponentsWithCorrectReturnType",
                         &Component_GetComponentsWithCorrectReturnType);
    RegisterInternalCall("KestoEngine.Component::GetComponentsForListInternal",
                         &Component_GetComponentsForListInternal);
    RegisterInternalCall("KestoEngine.Component::SendMessage", &Component_SendMessage);
}
