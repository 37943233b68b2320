#include "ScriptingAPI/Core/Object.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

#include <cstddef>

namespace KestoEngine
{
static_assert(offsetof(KestoRuntimeReferenceData, instanceID) == kObjectInstanceIDOffset - 16);
static_assert(offsetof(KestoRuntimeReferenceData, cachedPtr) == kObjectCachedPtrOffset - 16);

// clang-format off
LINTRA_STRUCT(KestoRuntimeReferenceData, "KestoEngine.dll", "KestoEngine", "KestoRuntimeReferenceData", lintra::kClassPublic)
    LINTRA_FIELD(instanceID, lintra::kFieldPublic)
    LINTRA_FIELD(cachedPtr, lintra::kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_CLASS(Object, "KestoEngine.dll", "KestoEngine", "Object", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_KestoRuntimeReferenceData, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(GetInstanceID, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetHashCode, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Equals, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
    LINTRA_METHOD(get_name, lintra::kMethodPublic)
    LINTRA_METHOD(set_name, lintra::kMethodPublic)
    LINTRA_METHOD(CompareBaseObjects, lintra::kMethodPrivate)
    LINTRA_METHOD(op_Equality, lintra::kMethodPublic)
    LINTRA_METHOD(op_Inequality, lintra::kMethodPublic)
    LINTRA_METHOD(op_Implicit, lintra::kMethodPublic)
    LINTRA_METHOD(FindObjectOfType, lintra::kMethodPublic)
    LINTRA_METHOD(DontDestroyOnLoad, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkObjectClasses()
{
}

void Object::ctor()
{
}

int32_t Object::GetInstanceID()
{
    return m_KestoRuntimeReferenceData.instanceID;
}

int32_t Object::GetHashCode()
{
    return m_KestoRuntimeReferenceData.instanceID;
}

bool Object::Equals(lintra::Object* o)
{
    return CompareBaseObjectsInternal(this, lintra::As<Object>(o));
}

lintra::String* Object::ToString()
{
    using Function = lintra::String* (*)(Object*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Object::ToString()")(this);
}

lintra::String* Object::get_name()
{
    using Function = lintra::String* (*)(Object*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Object::get_name()")(this);
}

void Object::set_name(lintra::String* value)
{
    using Function = void (*)(Object*, lintra::String*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Object::set_name(System.String)")(this, value);
}

HideFlags Object::get_hideFlags()
{
    using Function = int32_t (*)(Object*);
    static Function s_Function = nullptr;
    return static_cast<HideFlags>(BindInternalCall(s_Function, "KestoEngine.Object::get_hideFlags()")(this));
}

void Object::set_hideFlags(HideFlags value)
{
    using Function = void (*)(Object*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Object::set_hideFlags(KestoEngine.HideFlags)")(
        this, static_cast<int32_t>(value));
}

bool Object::CompareBaseObjectsInternal(Object* lhs, Object* rhs)
{
    using Function = int32_t (*)(Object*, Object*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Object::CompareBaseObjectsInternal(KestoEngine.Object,KestoEngine.Object)")(
               lhs, rhs) != 0;
}

bool Object::CompareBaseObjects(Object* lhs, Object* rhs)
{
    return CompareBaseObjectsInternal(lhs, rhs);
}

bool Object::op_Equality(Object* x, Object* y)
{
    return CompareBaseObjectsInternal(x, y);
}

bool Object::op_Inequality(Object* x, Object* y)
{
    return !CompareBaseObjectsInternal(x, y);
}

bool Object::op_Implicit(Object* exists)
{
    return !CompareBaseObjectsInternal(exists, nullptr);
}

void Object::CheckNullArgument(lintra::Object* arg, const char* message)
{
    if (arg == nullptr)
        lintra::Raise(lintra::ExceptionKind::Argument, message);
}

Object* Object::Instantiate(Object* original)
{
    CheckNullArgument(original, "The thing you want to instantiate is null.");
    return Internal_CloneSingle(original);
}

Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
{
    CheckNullArgument(original, "The prefab you want to instantiate is null.");
    return INTERNAL_CALL_Internal_InstantiateSingle(original, position, rotation);
}

Object* Object::Internal_CloneSingle(Object* data)
{
    using Function = Object* (*)(Object*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Object::Internal_CloneSingle(KestoEngine.Object)")(data);
}

Object* Object::Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot)
{
    return INTERNAL_CALL_Internal_InstantiateSingle(data, pos, rot);
}

Object* Object::INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& pos, Quaternion& rot)
{
    using Function = Object* (*)(Object*, Vector3*, Quaternion*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle("
                                        "KestoEngine.Object,KestoEngine.Vector3&,KestoEngine.Quaternion&)")(data, &pos,
                                                                                                            &rot);
}

void Object::Destroy(Object* obj, float t)
{
    using Function = void (*)(Object*, float);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Object::Destroy(KestoEngine.Object,System.Single)")(obj, t);
}

void Object::Destroy(Object* obj)
{
    Destroy(obj, 0.0f);
}

void Object::DestroyImmediate(Object* obj, bool allowDestroyingAssets)
{
    using Function = void (*)(Object*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Object::DestroyImmediate(KestoEngine.Object,System.Boolean)")(
        obj, allowDestroyingAssets ? 1 : 0);
}

void Object::DestroyImmediate(Object* obj)
{
    DestroyImmediate(obj, false);
}

lintra::ArrayOf<Object*>* Object::FindObjectsOfType(lintra::Type* type)
{
    using Function = lintra::ArrayOf<Object*>* (*)(lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Object::FindObjectsOfType(System.Type)")(type);
}

Object* Object::FindObjectOfType(lintra::Type* type)
{
    lintra::ArrayOf<Object*>* found = FindObjectsOfType(type);
    if (found == nullptr || found->Length() == 0)
        return nullptr;
    return found->Elements()[0];
}

void Object::DontDestroyOnLoad(Object* target)
{
    using Function = void (*)(Object*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Object::DontDestroyOnLoad(KestoEngine.Object)")(target);
}
} // namespace KestoEngine
