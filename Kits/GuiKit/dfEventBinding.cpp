#include "Kits/GuiKit/dfEventBinding.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstring>

// clang-format off
LINTRA_CLASS(dfEventBinding, "Assembly-CSharp.dll", "", "dfEventBinding", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_Active, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

lintra::List<dfEventBinding*>* dfEventBinding::s_Active = nullptr;

namespace
{
using System::Reflection::MethodInfo;

constexpr int32_t kInstanceMethods = System::Reflection::BindingFlags::Instance |
                                     System::Reflection::BindingFlags::Public |
                                     System::Reflection::BindingFlags::NonPublic;

lintra::ArrayOf<lintra::Type*>* TypeList(lintra::ClassInfo* first, lintra::ClassInfo* second)
{
    const int32_t count = first == nullptr ? 0 : second == nullptr ? 1 : 2;
    auto* types = lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), count);
    if (count > 0)
        types->Elements()[0] = lintra::ClassGetTypeObject(first);
    if (count > 1)
        types->Elements()[1] = lintra::ClassGetTypeObject(second);
    return types;
}

// The method of that name on the component's class taking the event's arguments, else the one
// without parameters; `withArguments` tells which was found.
MethodInfo* FindHandler(lintra::Object* component, lintra::String* name, lintra::ClassInfo* firstType,
                        lintra::ClassInfo* secondType, bool& withArguments)
{
    lintra::Type* type = component->GetType();
    withArguments = firstType != nullptr;
    if (firstType != nullptr)
    {
        if (MethodInfo* method =
                System::TypeMembers::GetMethod(type, name, kInstanceMethods, nullptr, TypeList(firstType, secondType), nullptr))
            return method;
    }
    withArguments = false;
    return System::TypeMembers::GetMethod(type, name, kInstanceMethods, nullptr, TypeList(nullptr, nullptr), nullptr);
}

// Calls through the method's invoker, so nothing is boxed; an exception is logged as the
// engine logs one from a message.
void CallHandler(MethodInfo* method, lintra::Object* target, bool withArguments, lintra::Object* first,
                 lintra::Object* second)
{
    const lintra::MethodInfo* record = method->Method();
    void* arguments[2] = {first, second};
    lintra::Object* exception = nullptr;
    record->invoker(record, target, withArguments ? arguments : nullptr, &exception, nullptr);
    if (exception != nullptr)
        KestoEngine::Debug::LogException(static_cast<lintra::Exception*>(exception));
}

// Event names are ASCII; comparing in place allocates nothing.
bool IsEventName(const lintra::String* text, const char* name)
{
    const size_t length = std::strlen(name);
    if (text == nullptr || static_cast<size_t>(text->length) != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (text->Chars()[i] != static_cast<char16_t>(name[i]))
            return false;
    }
    return true;
}

lintra::String* TextOrNull(lintra::String* text)
{
    return text != nullptr ? text : lintra::NewStringUTF8("<null>");
}
} // namespace

void dfEventBinding::OnEnable()
{
    if (s_Active == nullptr)
        s_Active = lintra::List<dfEventBinding*>::New();
    if (!s_Active->Contains(this))
        s_Active->Add(this);
}

void dfEventBinding::OnDisable()
{
    if (s_Active != nullptr)
        s_Active->Remove(this);
}

void dfEventBinding::Invoke(lintra::ClassInfo* firstType, lintra::Object* first, lintra::ClassInfo* secondType,
                            lintra::Object* second)
{
    LINTRA_FRAME_AT(&dfEventBinding::Invoke, "dfEventBinding.cs", 40);
    // A target destroyed since the method was found needs a new look.
    if (resolvedMethod != nullptr && KestoEngine::Object::op_Implicit(resolvedTarget))
    {
        CallHandler(resolvedMethod, resolvedTarget, resolvedWithArguments, first, second);
        return;
    }
    resolvedMethod = nullptr;
    resolvedTarget = nullptr;
    const char* missing = nullptr;
    KestoEngine::Component* component = nullptr;
    MethodInfo* method = nullptr;
    bool withArguments = false;
    if (!KestoEngine::Object::op_Implicit(targetObject))
        missing = "target object";
    else if (targetComponent == nullptr ||
             !KestoEngine::Object::op_Implicit(component = targetObject->GetComponent(targetComponent)))
        missing = "component";
    else if (targetMethod == nullptr ||
             (method = FindHandler(component, targetMethod, firstType, secondType, withArguments)) == nullptr)
        missing = "method";
    if (missing != nullptr)
    {
        if (reportedBroken)
            return;
        reportedBroken = true;
        using System::StringMembers::Format;
        lintra::String* objectName = KestoEngine::Object::op_Implicit(targetObject) ? targetObject->get_name() : nullptr;
        lintra::Object* parts[] = {TextOrNull(eventName), TextOrNull(objectName), TextOrNull(targetComponent),
                                   TextOrNull(targetMethod), lintra::NewStringUTF8(missing)};
        auto* values = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), 5);
        for (int32_t i = 0; i < 5; ++i)
            values->Elements()[i] = parts[i];
        KestoEngine::Debug::LogError(
            Format(lintra::NewStringUTF8("GUI binding of \"{0}\" to {1}.{2}.{3}: the {4} is missing"), values),
            this);
        return;
    }
    resolvedTarget = component;
    resolvedMethod = method;
    resolvedWithArguments = withArguments;
    CallHandler(method, component, withArguments, first, second);
}

void RaiseBoundEvent(KestoEngine::Component* source, const char* eventName, lintra::ClassInfo* firstType,
                     lintra::Object* first, lintra::ClassInfo* secondType, lintra::Object* second)
{
    lintra::List<dfEventBinding*>* active = dfEventBinding::s_Active;
    if (active == nullptr)
        return;
    // By index, read again after each call: a handler may enable or disable bindings.
    for (int32_t i = 0; i < active->get_Count(); ++i)
    {
        dfEventBinding* binding = active->get_Item(i);
        if (binding->sourceComponent != source || !IsEventName(binding->eventName, eventName))
            continue;
        binding->Invoke(firstType, first, secondType, second);
    }
}

bool SendGuiMessage(KestoEngine::GameObject* target, const char* methodName, lintra::ClassInfo* firstType,
                    lintra::Object* first, lintra::ClassInfo* secondType, lintra::Object* second)
{
    if (!KestoEngine::Object::op_Implicit(target))
        return false;
    lintra::String* name = lintra::NewStringUTF8(methodName);
    lintra::ArrayOf<KestoEngine::MonoBehaviour*>* scripts = target->GetComponents<KestoEngine::MonoBehaviour>();
    bool received = false;
    for (int32_t i = 0; i < scripts->Length(); ++i)
    {
        KestoEngine::MonoBehaviour* script = scripts->Elements()[i];
        if (!KestoEngine::Object::op_Implicit(script))
            continue;
        bool withArguments = false;
        if (MethodInfo* method = FindHandler(script, name, firstType, secondType, withArguments))
        {
            received = true;
            CallHandler(method, script, withArguments, first, second);
        }
    }
    return received;
}

void LinkEventBindingClasses()
{
}
