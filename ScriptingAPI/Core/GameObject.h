#pragma once

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// KestoEngine.GameObject: the scene's objects as scripts build and query them. Everything but
// the component search in children and the generic forms is an internal call.
namespace KestoEngine
{
struct GameObject : Object
{
    LINTRA_OBJECT(GameObject, Object)

    void ctor(lintra::String* name);
    void ctor();
    // The game object exists before the component list is read: a null list raises
    // System.NullReferenceException and leaves the named game object behind.
    void ctor(lintra::String* name, lintra::ArrayOf<lintra::Type*>* components);
    static void Internal_CreateGameObject(GameObject* mono, lintra::String* name);

    Component* AddComponent(lintra::Type* componentType);
    Component* AddComponent(lintra::String* className);
    Component* Internal_AddComponentWithType(lintra::Type* componentType);

    Component* GetComponent(lintra::Type* type);
    Component* GetComponent(lintra::String* type);
    Component* GetComponentByName(lintra::String* type);
    // Depth first, this game object (when active in the hierarchy) before its children.
    Component* GetComponentInChildren(lintra::Type* type);
    lintra::ArrayOf<Component*>* GetComponents(lintra::Type* type);
    lintra::Array* GetComponentsInternal(lintra::Type* type, bool isGenericTypeArray, bool recursive,
                                         bool includeInactive, bool reverse);
    void GetComponentsForListInternal(lintra::Type* searchType, lintra::Type* listElementType, bool recursive,
                                      bool includeInactive, bool reverse, lintra::Object* resultList);

    Transform* get_transform();
    bool get_activeSelf();
    bool get_activeInHierarchy();
    void SetActive(bool value);
    int32_t get_layer();
    void set_layer(int32_t value);
    void set_isStatic(bool value);
    Camera* get_camera();
    Light* get_light();
    Renderer* get_renderer();
    Component* get_guiText();
    Component* get_guiTexture();
    Component* get_collider();
    GameObject* get_gameObject() { return this; }

    static GameObject* Find(lintra::String* name);
    static lintra::ArrayOf<GameObject*>* FindGameObjectsWithTag(lintra::String* tag);

    void SendMessage(lintra::String* methodName, lintra::Object* value, SendMessageOptions options);
    void SendMessage(lintra::String* methodName);

    // The generic queries: typeof(T) to the members above, the result as T.
    template <class T>
    T* GetComponent()
    {
        return lintra::As<T>(GetComponent(TypeObjectOf<T>()));
    }
    template <class T>
    T* AddComponent()
    {
        return lintra::As<T>(AddComponent(TypeObjectOf<T>()));
    }
    template <class T>
    lintra::ArrayOf<T*>* GetComponents()
    {
        return CastToArrayOf<T>(GetComponentsInternal(ArrayElementTypeObjectOf<T>(), true, false, true, false));
    }
    // `results` is a List<T>.
    template <class T>
    void GetComponents(lintra::Object* results)
    {
        GetComponentsForListInternal(TypeObjectOf<T>(), TypeObjectOf<T>(), false, true, false, results);
    }
    template <class T>
    lintra::ArrayOf<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return CastToArrayOf<T>(GetComponentsInternal(ArrayElementTypeObjectOf<T>(), true, true, includeInactive, false));
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, lintra::Object* result)
    {
        GetComponentsForListInternal(TypeObjectOf<T>(), TypeObjectOf<T>(), true, includeInactive, false, result);
    }
    template <class T>
    lintra::ArrayOf<T*>* GetComponentsInParent(bool includeInactive = false)
    {
        return CastToArrayOf<T>(GetComponentsInternal(ArrayElementTypeObjectOf<T>(), true, true, includeInactive, true));
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, lintra::Object* results)
    {
        GetComponentsForListInternal(TypeObjectOf<T>(), TypeObjectOf<T>(), true, includeInactive, true, results);
    }
};

// The generic queries of a component that go through its game object; a component without
// one raises System.NullReferenceException.
template <class T>
T* Component::GetComponentInChildren()
{
    return lintra::As<T>(GetComponentInChildren(TypeObjectOf<T>()));
}

template <class T>
lintra::ArrayOf<T*>* Component::GetComponentsInChildren(bool includeInactive)
{
    return lintra::NotNull(get_gameObject())->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
void Component::GetComponentsInChildren(bool includeInactive, lintra::Object* result)
{
    lintra::NotNull(get_gameObject())->GetComponentsInChildren<T>(includeInactive, result);
}

template <class T>
lintra::ArrayOf<T*>* Component::GetComponentsInParent(bool includeInactive)
{
    return lintra::NotNull(get_gameObject())->GetComponentsInParent<T>(includeInactive);
}

template <class T>
void Component::GetComponentsInParent(bool includeInactive, lintra::Object* results)
{
    lintra::NotNull(get_gameObject())->GetComponentsInParent<T>(includeInactive, results);
}

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkGameObjectClasses();
} // namespace KestoEngine
