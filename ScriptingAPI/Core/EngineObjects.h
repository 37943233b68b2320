#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptMessageMethods.h"

// The managed bases of engine components and script assets. A component reaches its game
// object, its transform and the other components of its game object through internal calls
// (the members in Component.cpp; the generic forms that go through the game object are in
// GameObject.h).
namespace KestoEngine
{
struct GameObject;
struct Transform;
struct Coroutine;
struct Camera;
struct Light;
struct Renderer;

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

// The type object of T for a search answering T[]. Naming T[] first makes the runtime build
// the engine's array as that C++ type (see lintra::ArrayOf), so CastToArrayOf's view is the
// array's own type.
template <class T>
lintra::Type* ArrayElementTypeObjectOf()
{
    lintra::RegisterArrayTypeOf<T*>();
    return TypeObjectOf<T>();
}

// A component array as T[]: System.InvalidCastException when its elements are of another class.
template <class T>
lintra::ArrayOf<T*>* CastToArrayOf(lintra::Array* array)
{
    if (array != nullptr && !lintra::IsSubclassOf(lintra::TypeGetClass(array->klass->element), &lintra::ClassStorage<T>()))
        lintra::RaiseInvalidCast();
    // Built as the ArrayOf of its element class or a named base of it at T or below, whose
    // views include T[].
    return static_cast<lintra::ArrayOf<T*>*>(array);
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
    Camera* get_camera();
    Renderer* get_renderer();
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
        return CastToArrayOf<T>(GetComponentsWithCorrectReturnType(ArrayElementTypeObjectOf<T>()));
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

// A component that can be switched on and off (Behaviour.cpp).
struct Behaviour : Component
{
    LINTRA_OBJECT(Behaviour, Component)
    void ctor();

    bool get_enabled();
    // Switching a script on or off runs its OnEnable or OnDisable while its game object is active.
    void set_enabled(bool value);
    // Enabled, active in the hierarchy and receiving its updates.
    bool get_isActiveAndEnabled();
};

// The base of script components (MonoBehaviour.cpp): its own methods called later by name,
// coroutines, and the shorthand print.
struct MonoBehaviour : Behaviour
{
    LINTRA_OBJECT(MonoBehaviour, Behaviour)
    void ctor();

    // The parameterless method of that name, once after `time` seconds.
    void Invoke(lintra::String* methodName, float time);
    // The same, then every `repeatRate` seconds until cancelled.
    void InvokeRepeating(lintra::String* methodName, float time, float repeatRate);
    // Every pending invoke of this behaviour, or those of one method.
    void CancelInvoke();
    void CancelInvoke(lintra::String* methodName);
    bool IsInvoking();
    bool IsInvoking(lintra::String* methodName);
    void Internal_CancelInvokeAll();
    bool Internal_IsInvokingAll();

    Coroutine* StartCoroutine(System::Collections::IEnumerator* routine);
    Coroutine* StartCoroutine_Auto(System::Collections::IEnumerator* routine);
    // The method of that name, with `value` as its argument when it takes one.
    Coroutine* StartCoroutine(lintra::String* methodName, lintra::Object* value);
    Coroutine* StartCoroutine(lintra::String* methodName);
    // The coroutines started by that name.
    void StopCoroutine(lintra::String* methodName);
    void StopCoroutine(System::Collections::IEnumerator* routine);
    void StopCoroutine(Coroutine* routine);
    void StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine);
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();

    // Debug.Log of the message.
    static void print(lintra::Object* message);
    void set_useGUILayout(bool value);
};

// A script object that lives outside any game object (ScriptableObject.cpp).
struct ScriptableObject : Object
{
    LINTRA_OBJECT(ScriptableObject, Object)
    // `new` on a script class gives it an engine object too, with a warning that CreateInstance
    // is the way to make one.
    void ctor();
    static void Internal_CreateScriptableObject(ScriptableObject* self);

    // Null when no script class of that name derives from ScriptableObject (the engine logs why).
    static ScriptableObject* CreateInstance(lintra::String* className);
    static ScriptableObject* CreateInstance(lintra::Type* type);
    static ScriptableObject* CreateInstanceFromType(lintra::Type* type);
    // CreateInstance(typeof(T)) as T; an object of another class raises InvalidCastException.
    template <class T>
    static T* CreateInstance()
    {
        return lintra::Cast<T>(CreateInstance(TypeObjectOf<T>()));
    }
};

// Named by RegisterScriptingAPI so that these files' registrations are linked in.
void LinkEngineObjectClasses();
void LinkBehaviourClasses();
void LinkMonoBehaviourClasses();
void LinkScriptableObjectClasses();
} // namespace KestoEngine
