// The members of KestoEngine.Component (declared in EngineObjects.h with the other engine bases).
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace KestoEngine
{
namespace
{
// The getters without arguments share one shape.
template <class Result>
Result* CallGetter(Component* self, Result* (*&cache)(Component*), const char* signature)
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self));
}
} // namespace

Transform* Component::get_transform()
{
    return InternalGetTransform();
}

GameObject* Component::get_gameObject()
{
    return InternalGetGameObject();
}

Transform* Component::InternalGetTransform()
{
    static Transform* (*s_Function)(Component*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Component::InternalGetTransform()");
}

GameObject* Component::InternalGetGameObject()
{
    static GameObject* (*s_Function)(Component*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Component::InternalGetGameObject()");
}

Component* Component::get_rigidbody()
{
    static Component* (*s_Function)(Component*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Component::get_rigidbody()");
}

Camera* Component::get_camera()
{
    static Camera* (*s_Function)(Component*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Component::get_camera()");
}

Renderer* Component::get_renderer()
{
    static Renderer* (*s_Function)(Component*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Component::get_renderer()");
}

Component* Component::get_collider()
{
    static Component* (*s_Function)(Component*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Component::get_collider()");
}

Component* Component::GetComponent(lintra::Type* type)
{
    using Function = Component* (*)(Component*, lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Component::GetComponent(System.Type)")(lintra::NotNull(this), type);
}

Component* Component::GetComponent(lintra::String* type)
{
    return lintra::NotNull(get_gameObject())->GetComponent(type);
}

Component* Component::GetComponentInChildren(lintra::Type* t)
{
    return lintra::NotNull(get_gameObject())->GetComponentInChildren(t);
}

lintra::ArrayOf<Component*>* Component::GetComponents(lintra::Type* type)
{
    // Named first, so that the engine's array is built as Component[] (or below) and the view
    // is its own type.
    lintra::RegisterArrayTypeOf<Component*>();
    using Function = lintra::ArrayOf<Component*>* (*)(Component*, lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Component::GetComponents(System.Type)")(lintra::NotNull(this),
                                                                                             type);
}

lintra::Array* Component::GetComponentsWithCorrectReturnType(lintra::Type* type)
{
    using Function = lintra::Array* (*)(Component*, lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Component::GetComponentsWithCorrectReturnType(System.Type)")(
        lintra::NotNull(this), type);
}

void Component::GetComponents(lintra::Type* type, lintra::Object* results)
{
    GetComponentsForListInternal(type, TypeObjectOf<Component>(), false, true, results);
}

void Component::GetComponentsForListInternal(lintra::Type* searchType, lintra::Type* listElementType, bool recursive,
                                             bool includeInactive, lintra::Object* resultList)
{
    using Function = void (*)(Component*, lintra::Type*, lintra::Type*, int32_t, int32_t, lintra::Object*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Component::GetComponentsForListInternal(System.Type,System.Type,System."
                                 "Boolean,System.Boolean,System.Object)")(
        lintra::NotNull(this), searchType, listElementType, recursive ? 1 : 0, includeInactive ? 1 : 0, resultList);
}

void Component::SendMessage(lintra::String* methodName, lintra::Object* value, SendMessageOptions options)
{
    using Function = void (*)(Component*, lintra::String*, lintra::Object*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Component::SendMessage(System.String,System.Object,KestoEngine."
                                 "SendMessageOptions)")(lintra::NotNull(this), methodName, value,
                                                        static_cast<int32_t>(options));
}

void Component::SendMessage(lintra::String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

void Component::SendMessage(lintra::String* methodName, SendMessageOptions options)
{
    SendMessage(methodName, nullptr, options);
}
} // namespace KestoEngine
