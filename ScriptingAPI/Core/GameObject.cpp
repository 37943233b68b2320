#include "ScriptingAPI/Core/GameObject.h"

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/ClassLibrary/System/IDisposable.h"
#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GameObject, "KestoEngine.dll", "KestoEngine", "GameObject", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_METHOD_OVERLOAD(GetComponent, Component* (Self::*)(lintra::Type*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddComponent, Component* (Self::*)(lintra::Type*), lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_METHOD(SetActive, lintra::kMethodPublic)
    LINTRA_METHOD(Find, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGameObjectClasses()
{
}

namespace
{
template <class Result>
Result* CallGetter(GameObject* self, Result* (*&cache)(GameObject*), const char* signature)
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self));
}

bool CallFlag(GameObject* self, int32_t (*&cache)(GameObject*), const char* signature)
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self)) != 0;
}
} // namespace

void GameObject::ctor(lintra::String* name)
{
    Object::ctor();
    Internal_CreateGameObject(this, name);
}

void GameObject::ctor()
{
    ctor(nullptr);
}

void GameObject::ctor(lintra::String* name, lintra::ArrayOf<lintra::Type*>* components)
{
    ctor(name);
    lintra::NotNull(components);
    for (int32_t i = 0; i < components->Length(); ++i)
        Internal_AddComponentWithType(components->At(i));
}

void GameObject::Internal_CreateGameObject(GameObject* mono, lintra::String* name)
{
    using Function = void (*)(GameObject*, lintra::String*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.GameObject::Internal_CreateGameObject(KestoEngine.GameObject,System.String)")(mono,
                                                                                                               name);
}

Component* GameObject::AddComponent(lintra::Type* componentType)
{
    return Internal_AddComponentWithType(componentType);
}

Component* GameObject::AddComponent(lintra::String* className)
{
    using Function = Component* (*)(GameObject*, lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::AddComponent(System.String)")(lintra::NotNull(this),
                                                                                               className);
}

Component* GameObject::Internal_AddComponentWithType(lintra::Type* componentType)
{
    using Function = Component* (*)(GameObject*, lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::Internal_AddComponentWithType(System.Type)")(
        lintra::NotNull(this), componentType);
}

Component* GameObject::GetComponent(lintra::Type* type)
{
    using Function = Component* (*)(GameObject*, lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::GetComponent(System.Type)")(lintra::NotNull(this),
                                                                                             type);
}

Component* GameObject::GetComponent(lintra::String* type)
{
    return GetComponentByName(type);
}

Component* GameObject::GetComponentByName(lintra::String* type)
{
    using Function = Component* (*)(GameObject*, lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::GetComponentByName(System.String)")(
        lintra::NotNull(this), type);
}

Component* GameObject::GetComponentInChildren(lintra::Type* type)
{
    if (get_activeInHierarchy())
    {
        Component* own = GetComponent(type);
        if (!Object::op_Equality(own, nullptr))
            return own;
    }
    Transform* transform = get_transform();
    if (Object::op_Equality(transform, nullptr))
        return nullptr;
    // foreach over the transform: the count is read on every step, so children added meanwhile
    // are visited too; the enumerator is disposed however the loop ends, when it can be.
    using System::Collections::IEnumerable;
    using System::Collections::IEnumerator;
    IEnumerator* children = LINTRA_INTERFACE_CALL(IEnumerable, GetEnumerator, transform);
    Component* result = nullptr;
    lintra::TryFinally(
        [&] {
            while (LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, children))
            {
                auto* child = lintra::Cast<Transform>(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, children));
                Component* found = lintra::NotNull(child)->get_gameObject()->GetComponentInChildren(type);
                if (!Object::op_Equality(found, nullptr))
                {
                    result = found;
                    return;
                }
            }
        },
        [&] {
            if (lintra::IsInst<System::IDisposable>(children))
                LINTRA_INTERFACE_CALL(System::IDisposable, Dispose, children);
        });
    return result;
}

lintra::ArrayOf<Component*>* GameObject::GetComponents(lintra::Type* type)
{
    // Named first, so that the engine's array is built as Component[] (or below) and the view
    // is its own type.
    lintra::RegisterArrayTypeOf<Component*>();
    return static_cast<lintra::ArrayOf<Component*>*>(GetComponentsInternal(type, false, false, true, false));
}

lintra::Array* GameObject::GetComponentsInternal(lintra::Type* type, bool isGenericTypeArray, bool recursive,
                                                 bool includeInactive, bool reverse)
{
    using Function = lintra::Array* (*)(GameObject*, lintra::Type*, int32_t, int32_t, int32_t, int32_t);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,"
                                        "System.Boolean,System.Boolean,System.Boolean)")(
        lintra::NotNull(this), type, isGenericTypeArray ? 1 : 0, recursive ? 1 : 0, includeInactive ? 1 : 0,
        reverse ? 1 : 0);
}

void GameObject::GetComponentsForListInternal(lintra::Type* searchType, lintra::Type* listElementType, bool recursive,
                                              bool includeInactive, bool reverse, lintra::Object* resultList)
{
    using Function = void (*)(GameObject*, lintra::Type*, lintra::Type*, int32_t, int32_t, int32_t, lintra::Object*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,"
                                 "System.Boolean,System.Boolean,System.Boolean,System.Object)")(
        lintra::NotNull(this), searchType, listElementType, recursive ? 1 : 0, includeInactive ? 1 : 0,
        reverse ? 1 : 0, resultList);
}

Transform* GameObject::get_transform()
{
    static Transform* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_transform()");
}

bool GameObject::get_activeSelf()
{
    static int32_t (*s_Function)(GameObject*) = nullptr;
    return CallFlag(this, s_Function, "KestoEngine.GameObject::get_activeSelf()");
}

bool GameObject::get_activeInHierarchy()
{
    static int32_t (*s_Function)(GameObject*) = nullptr;
    return CallFlag(this, s_Function, "KestoEngine.GameObject::get_activeInHierarchy()");
}

void GameObject::SetActive(bool value)
{
    using Function = void (*)(GameObject*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GameObject::SetActive(System.Boolean)")(lintra::NotNull(this),
                                                                                      value ? 1 : 0);
}

int32_t GameObject::get_layer()
{
    static int32_t (*s_Function)(GameObject*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::get_layer()")(lintra::NotNull(this));
}

void GameObject::set_layer(int32_t value)
{
    using Function = void (*)(GameObject*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GameObject::set_layer(System.Int32)")(lintra::NotNull(this), value);
}

void GameObject::set_isStatic(bool value)
{
    using Function = void (*)(GameObject*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GameObject::set_isStatic(System.Boolean)")(lintra::NotNull(this),
                                                                                         value ? 1 : 0);
}

Camera* GameObject::get_camera()
{
    static Camera* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_camera()");
}

Light* GameObject::get_light()
{
    static Light* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_light()");
}

Renderer* GameObject::get_renderer()
{
    static Renderer* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_renderer()");
}

Component* GameObject::get_guiText()
{
    static Component* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_guiText()");
}

Component* GameObject::get_guiTexture()
{
    static Component* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_guiTexture()");
}

Component* GameObject::get_collider()
{
    static Component* (*s_Function)(GameObject*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.GameObject::get_collider()");
}

GameObject* GameObject::Find(lintra::String* name)
{
    using Function = GameObject* (*)(lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::Find(System.String)")(name);
}

lintra::ArrayOf<GameObject*>* GameObject::FindGameObjectsWithTag(lintra::String* tag)
{
    using Function = lintra::ArrayOf<GameObject*>* (*)(lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GameObject::FindGameObjectsWithTag(System.String)")(tag);
}

void GameObject::SendMessage(lintra::String* methodName, lintra::Object* value, SendMessageOptions options)
{
    using Function = void (*)(GameObject*, lintra::String*, lintra::Object*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GameObject::SendMessage(System.String,System.Object,KestoEngine."
                                 "SendMessageOptions)")(lintra::NotNull(this), methodName, value,
                                                        static_cast<int32_t>(options));
}

void GameObject::SendMessage(lintra::String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}
} // namespace KestoEngine
