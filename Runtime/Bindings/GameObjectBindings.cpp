#include "Runtime/Bindings/GameObjectBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <cstdint>
#include <vector>

namespace
{
GameObject& SelfGameObject(ScriptingObject self)
{
    return *ScriptingObjectToGameObjectOrThrow(self);
}

ScriptingObject GameObject_GetComponent(ScriptingObject self, ScriptingObject type)
{
    return ScriptingGetComponentOfType(SelfGameObject(self), type);
}

ScriptingObject GameObject_GetComponentByName(ScriptingObject self, ScriptingString type)
{
    GameObject& gameObject = SelfGameObject(self);
    return GetComponentByName(gameObject, ScriptingStringToUTF8(type).c_str());
}

ScriptingArray GameObject_GetComponentsInternal(ScriptingObject self, ScriptingObject type, int32_t typedResult,
                                                int32_t recursive, int32_t includeInactive, int32_t searchParents)
{
    return GetComponentsOfTypeAsArray(SelfGameObject(self), type, typedResult != 0, recursive != 0, includeInactive != 0,
                                      searchParents != 0);
}

void GameObject_GetComponentsForListInternal(ScriptingObject self, ScriptingObject searchType,
                                             ScriptingObject listElementType, int32_t recursive,
                                             int32_t includeInactive, int32_t searchParents, ScriptingObject list)
{
    GetComponentsOfTypeIntoList(SelfGameObject(self), searchType, listElementType, recursive != 0, includeInactive != 0,
                                searchParents != 0, list);
}

ScriptingObject GameObject_get_transform(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).GetTransform());
}

ScriptingObject GameObject_get_camera(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).FindComponentExact(Camera::kClassID));
}

ScriptingObject GameObject_get_light(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).FindComponentExact(Light::kClassID));
}

ScriptingObject GameObject_get_renderer(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).FindComponentDerivedFrom(Renderer::kClassID));
}

ScriptingObject GameObject_get_guiText(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).FindComponentDerivedFrom(GUIText::kClassID));
}

ScriptingObject GameObject_get_guiTexture(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).FindComponentDerivedFrom(GUITexture::kClassID));
}

ScriptingObject GameObject_get_collider(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfGameObject(self).FindComponentDerivedFrom(Collider::kClassID));
}

int32_t GameObject_get_layer(ScriptingObject self)
{
    return static_cast<int32_t>(SelfGameObject(self).GetLayer());
}

void GameObject_set_layer(ScriptingObject self, int32_t layer)
{
    // Unsigned, so negative layers are out of range too; the game object logs and keeps its layer.
    SelfGameObject(self).SetLayer(static_cast<uint32_t>(layer));
}

void GameObject_set_isStatic(ScriptingObject self, int32_t /*value*/)
{
    // The flag matters to the editor's baking only; nothing keeps it at run time.
    SelfGameObject(self);
}

void GameObject_SetActive(ScriptingObject self, int32_t value)
{
    SelfGameObject(self).SetActive(value != 0);
}

int32_t GameObject_get_activeSelf(ScriptingObject self)
{
    return SelfGameObject(self).IsActive() ? 1 : 0;
}

int32_t GameObject_get_activeInHierarchy(ScriptingObject self)
{
    return SelfGameObject(self).IsActiveInHierarchy() ? 1 : 0;
}

ScriptingArray GameObject_FindGameObjectsWithTag(ScriptingString tag)
{
    const int32_t tagID = TagFromName(ScriptingStringToUTF8(tag));
    // Emptied on every call and kept, so a grown list allocates no more.
    static std::vector<GameObject*> s_Found;
    s_Found.clear();
    FindGameObjectsWithTag(tagID, s_Found);

    const int length = static_cast<int>(s_Found.size());
    ScriptingArray array = ScriptingArrayNew(MonoManagerClassIDToScriptingClass(GameObject::kClassID), length);
    for (int i = 0; i < length; ++i)
        ScriptingArraySetObject(array, i, GetOrCreateScriptingWrapper(s_Found[static_cast<size_t>(i)]));
    return array;
}

void GameObject_SendMessage(ScriptingObject self, ScriptingString methodName, ScriptingObject value,
                            int32_t /*options*/)
{
    // A message that nobody receives is not reported, whatever the options.
    GameObject& gameObject = SelfGameObject(self);
    // Messages sent every frame (the mouse messages' hover) convert their name on the stack.
    constexpr int kShortName = 64;
    if (methodName != nullptr && methodName->length > 0 && methodName->length <= kShortName)
    {
        char name[kShortName * 4 + 1];
        const int bytes = ConvertUTF16ToUTF8(methodName->Chars(), methodName->length, name);
        name[bytes] = '\0';
        SendMessageToGameObject(gameObject, name, value);
        return;
    }
    SendMessageToGameObject(gameObject, ScriptingStringToUTF8(methodName).c_str(), value);
}

ScriptingObject GameObject_AddComponent(ScriptingObject self, ScriptingString className)
{
    GameObject& gameObject = SelfGameObject(self);
    return AddComponentByNameFromScript(&gameObject, ScriptingStringToUTF8(className).c_str());
}

ScriptingObject GameObject_Internal_AddComponentWithType(ScriptingObject self, ScriptingObject componentType)
{
    GameObject& gameObject = SelfGameObject(self);
    return AddComponentByTypeFromScript(&gameObject, componentType);
}

void GameObject_Internal_CreateGameObject(ScriptingObject self, ScriptingString name)
{
    CheckNotNullOrRaise(self);
    const bool unnamed = ScriptingStringIsNull(name);
    const std::string text = unnamed ? std::string() : ScriptingStringToUTF8(name);
    GameObject* gameObject = CreateGameObjectFromScript(unnamed ? nullptr : text.c_str());
    if (gameObject != nullptr)
        ConnectScriptingWrapper(self, gameObject);
}

ScriptingObject GameObject_Find(ScriptingString name)
{
    Transform* transform = FindGameObjectByPath(ScriptingStringToUTF8(name).c_str());
    return transform != nullptr ? GetOrCreateScriptingWrapper(transform->GetGameObject()) : nullptr;
}
} // namespace

void RegisterGameObjectBindings()
{
    RegisterInternalCall("KestoEngine.GameObject::GetComponent", &GameObject_GetComponent);
    RegisterInternalCall("KestoEngine.GameObject::GetComponentByName", &GameObject_GetComponentByName);
    RegisterInternalCall("KestoEngine.GameObject::GetComponentsInternal", &GameObject_GetComponentsInternal);
    RegisterInternalCall("KestoEngine.GameObject::GetComponentsForListInternal",
                         &GameObject_GetComponentsForListInternal);
    RegisterInternalCall("KestoEngine.GameObject::get_transform", &GameObject_get_transform);
    RegisterInternalCall("KestoEngine.GameObject::get_camera", &GameObject_get_camera);
    RegisterInternalCall("KestoEngine.GameObject::get_light", &GameObject_get_light);
    RegisterInternalCall("KestoEngine.GameObject::get_renderer", &GameObject_get_renderer);
    RegisterInternalCall("KestoEngine.GameObject::get_guiText", &GameObject_get_guiText);
    RegisterInternalCall("KestoEngine.GameObject::get_guiTexture", &GameObject_get_guiTexture);
    RegisterInternalCall("KestoEngine.GameObject::get_collider", &GameObject_get_collider);
    RegisterInternalCall("KestoEngine.GameObject::get_layer", &GameObject_get_layer);
    RegisterInternalCall("KestoEngine.GameObject::set_layer", &GameObject_set_layer);
    RegisterInternalCall("KestoEngine.GameObject::set_isStatic", &GameObject_set_isStatic);
    RegisterInternalCall("KestoEngine.GameObject::SetActive", &GameObject_SetActive);
    RegisterInternalCall("KestoEngine.GameObject::get_activeSelf", &GameObject_get_activeSelf);
    RegisterInternalCall("KestoEngine.GameObject::get_activeInHierarchy", &GameObject_get_activeInHierarchy);
    RegisterInternalCall("KestoEngine.GameObject::FindGameObjectsWithTag", &GameObject_FindGameObjectsWithTag);
    RegisterInternalCall("KestoEngine.GameObject::SendMessage", &GameObject_SendMessage);
    RegisterInternalCall("KestoEngine.GameObject::AddComponent", &GameObject_AddComponent);
    RegisterInternalCall("KestoEngine.GameObject::Internal_AddComponentWithType",
                         &GameObject_Internal_AddComponentWithType);
    RegisterInternalCall("KestoEngine.GameObject::Internal_CreateGameObject", &GameObject_Internal_CreateGameObject);
    RegisterInternalCall("KestoEngine.GameObject::Find", &GameObject_Find);
}
