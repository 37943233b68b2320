#pragma once

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Object.h"

// The managed bases of engine components and script assets. A component reaches its game
// object, its transform and the other components of its game object through internal calls
// (the members in Component.cpp; the generic forms that go through the game object are in
// GameObject.h).
namespace KestoEngine
{
struct GameObject;
struct Transform;

// Whether a message that no script receives should be reported (the engine never does).
enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};

// `typeof(T)` of translated code.
template <class T>
lintra::Type* TypeObjectOf()
{
    return lintra::ClassGetTypeObject(&lintra::ClassStorage<T>());
}

// A component array as T[]: System.InvalidCastException when its elements are of another class.
template <class T>
lintra::ArrayOf<T*>* CastToArrayOf(lintra::Array* array)
{
    if (array != nullptr && !lintra::IsSubclassOf(lintra::TypeGetClass(array->klass->element), &lintra::ClassStorage<T>()))
        lintra::RaiseInvalidCast();
    // The engine makes plain runtime arrays; the typed view adds no state of its own.
    return reinterpret_cast<lintra::ArrayOf<T*>*>(array);
}

struct Component : Object
{
    LINTRA_OBJECT(Component, Object)
    void ctor();

    Transform* get_transform();
    GameObject* get_gameObject();
    Transform* InternalGetTransform();
    GameObject* InternalGetGameObject();
    Component* get_rigidbody();
    Component* get_camera();
    Component* get_renderer();
    Component* get_collider();

    Component* GetComponent(lintra::Type* type);
    Component* GetComponent(lintra::String* type);
    Component* GetComponentInChildren(lintra::Type* t);
    lintra::ArrayOf<Component*>* GetComponents(lintra::Type* type);
    lintra::Array* GetComponentsWithCorrectReturnType(lintra::Type* type);
    // `results` is a List<Component>.
    void GetComponents(lintra::Type* type, lintra::Object* results);
    void GetComponentsForListInternal(lintra::Type* searchType, lintra::Type* listElementType, bool recursive,
                                      bool includeInactive, lintra::Object* resultList);

    void SendMessage(lintra::String* methodName, lintra::Object* value, SendMessageOptions options);
    void SendMessage(lintra::String* methodName);
    void SendMessage(lintra::String* methodName, SendMessageOptions options);

    // The generic queries: typeof(T) to the members above, the result as T.
    template <class T>
    T* GetComponent()
    {
        return lintra::As<T>(GetComponent(TypeObjectOf<T>()));
    }
    template <class T>
    lintra::ArrayOf<T*>* GetComponents()
    {
        return CastToArrayOf<T>(GetComponentsWithCorrectReturnType(TypeObjectOf<T>()));
    }
    // `results` is a List<T>.
    template <class T>
    void GetComponents(lintra::Object* results)
    {
        GetComponentsForListInternal(TypeObjectOf<T>(), TypeObjectOf<T>(), false, true, results);
    }
    // Through the game object (GameObject.h).
    template <class T>
    T* GetComponentInChildren();
    template <class T>
    lintra::ArrayOf<T*>* GetComponentsInChildren(bool includeInactive = false);
    template <class T>
    void GetComponentsInChildren(bool includeInactive, lintra::Object* result);
    template <class T>
    lintra::ArrayOf<T*>* GetComponentsInParent(bool includeInactive = false);
    template <class T>
    void GetComponentsInParent(bool includeInactive, lintra::Object* results);
};

struct Behaviour : Component
{
    LINTRA_OBJECT(Behaviour, Component)
    void ctor();
};

struct MonoBehaviour : Behaviour
{
    LINTRA_OBJECT(MonoBehaviour, Behaviour)
    void ctor();
};

struct ScriptableObject : Object
{
    LINTRA_OBJECT(ScriptableObject, Object)
    void ctor();
};

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkEngineObjectClasses();
} // namespace KestoEngine
