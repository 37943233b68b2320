#include "Runtime/IMGUI/GUIStyleScriptFields.h"

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

#include <cstring>

namespace
{
// The managed object's m_Ptr, found by name on its class.
intptr_t* NativePointerField(ScriptingObject object)
{
    if (object == nullptr)
        return nullptr;
    ScriptingField field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(object), "m_Ptr");
    if (field == nullptr)
        return nullptr;
    return reinterpret_cast<intptr_t*>(reinterpret_cast<char*>(object) + ScriptingFieldGetOffset(field));
}

template <class T>
T* NativeOf(ScriptingObject object, bool create)
{
    intptr_t* pointer = NativePointerField(object);
    if (pointer == nullptr)
        return nullptr;
    if (*pointer == 0 && create)
        *pointer = reinterpret_cast<intptr_t>(new T());
    return reinterpret_cast<T*>(*pointer);
}

template <class T>
struct ValueHandlers
{
    static void* Create() { return new T(); }
    static void Destroy(void* value) { delete static_cast<T*>(value); }
    static void FromManaged(ScriptingObject object, void* value)
    {
        if (const T* native = NativeOf<T>(object, false))
            *static_cast<T*>(value) = *native;
    }
    static void ToManaged(const void* value, ScriptingObject object)
    {
        if (T* native = NativeOf<T>(object, true))
            *native = *static_cast<const T*>(value);
    }
    static void Read(void* value, BinaryReadTransfer& transfer) { static_cast<T*>(value)->Transfer(transfer); }
    static void Write(void* value, BinaryWriteTransfer& transfer) { static_cast<T*>(value)->Transfer(transfer); }
    static void Describe(TypeTreeBuilder& builder)
    {
        T value;
        value.Transfer(builder);
    }
    static void Remap(void* value, PPtrRemapper& remapper) { static_cast<T*>(value)->Transfer(remapper); }
};

// A remapped style tells its managed object, when the object's class has the hook.
void CallGUIStyleAfterDeserialize(ScriptingObject object)
{
    if (object == nullptr)
        return;
    for (ScriptingClass klass = ScriptingObjectGetClass(object); klass != nullptr; klass = ScriptingClassGetParent(klass))
    {
        for (int parameters = 0; parameters < 4; ++parameters)
        {
            ScriptingMethod method = FindScriptingMethod(klass, "InternalOnAfterDeserialize", parameters,
                                                         kScriptingMethodSkipStatic | kScriptingMethodNoBaseClasses);
            if (method == kNullScriptingMethod)
                continue;
            ScriptingInvocationNoArgs invocation(method);
            invocation.object = object;
            invocation.Invoke(nullptr);
            return;
        }
    }
}

// The name's length and the fixed-size tail of a style, and the four offsets.
constexpr uint32_t kGUIStyleMinimumStreamSize = 4 + 8 * 24 + 4 * 16 + 8 + 12 + 4 + 8 + 8 + 8 + 4;
constexpr uint32_t kRectOffsetStreamSize = 16;

using StyleHandlers = ValueHandlers<GUIStyle>;
using OffsetHandlers = ValueHandlers<RectOffset>;
const ScriptEngineValueHandlers kGUIStyleHandlers = {
    "GUIStyle",           kGUIStyleMinimumStreamSize, &StyleHandlers::Create,   &StyleHandlers::Destroy,
    &StyleHandlers::FromManaged, &StyleHandlers::ToManaged, &StyleHandlers::Read, &StyleHandlers::Write,
    &StyleHandlers::Describe,    &StyleHandlers::Remap,     &CallGUIStyleAfterDeserialize,
};
const ScriptEngineValueHandlers kRectOffsetHandlers = {
    "RectOffset",          kRectOffsetStreamSize,       &OffsetHandlers::Create, &OffsetHandlers::Destroy,
    &OffsetHandlers::FromManaged, &OffsetHandlers::ToManaged, &OffsetHandlers::Read, &OffsetHandlers::Write,
    &OffsetHandlers::Describe,    nullptr,                    nullptr,
};
} // namespace

void RegisterGUIStyleScriptFields()
{
    SetScriptEngineValueHandlers(ScriptFieldKind::GUIStyle, &kGUIStyleHandlers);
    SetScriptEngineValueHandlers(ScriptFieldKind::RectOffset, &kRectOffsetHandlers);
}
