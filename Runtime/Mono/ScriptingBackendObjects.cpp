#include "Runtime/Mono/ScriptingBackend.h"

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraUnhandledException.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <climits>
#include <cstring>

namespace
{
// The parameterless ".ctor" of the class or, when it declares none, of its nearest base.
const lintra::MethodInfo* FindDefaultConstructor(ScriptingClass klass)
{
    for (ScriptingClass current = klass; current != nullptr; current = current->parent)
        if (ScriptingMethod ctor = FindScriptingMethod(current, ".ctor", 0, kScriptingMethodSkipStatic))
            return ctor;
    return nullptr;
}

// The collector finalizes nothing at exit, and many managed handles (styles, events, text
// generators, keyboards, coroutines) own native records that only their finalizers free: at the
// runtime's shutdown every finalizer runs, first of the clean-ups, while the internal calls, the
// object registry and the allocators the finalizers release through are still there. Only the
// main thread is attached to the collector and may run managed code.
void FinalizeEveryScriptObjectAtShutdown()
{
    if (IsMainThread())
        lintra::FinalizeEveryObject();
}

const StartupShutdownRegistration s_FinalizeEveryScriptObjectAtShutdown(nullptr, &FinalizeEveryScriptObjectAtShutdown,
                                                                         INT_MAX);
} // namespace

ScriptingObject ScriptingObjectNew(ScriptingClass klass)
{
    return lintra::NewObject(klass);
}

void ScriptingObjectRunDefaultConstructor(ScriptingObject object, ScriptingException* exception)
{
    *exception = nullptr;
    if (object == nullptr)
        return;
    if (const lintra::MethodInfo* ctor = FindDefaultConstructor(object->klass))
        ctor->invoker(ctor, object, nullptr, exception, nullptr);
}

void ScriptingObjectRunDefaultConstructorLogged(ScriptingObject object)
{
    if (object == nullptr)
        return;
    ScriptingException exception = nullptr;
    ScriptingObjectRunDefaultConstructor(object, &exception);
    if (exception != nullptr)
        lintra::ReportUnhandledException(exception);
}

ScriptingClass ScriptingObjectGetClass(ScriptingObject object)
{
    return object->klass;
}

ScriptingObject ScriptingInvokeMethod(ScriptingMethod method, ScriptingObject target, void** arguments,
                                      ScriptingException* exception, void* result)
{
    ScriptingException local = nullptr;
    ScriptingException* out = exception != nullptr ? exception : &local;
    *out = nullptr;
    if (method == nullptr || method->invoker == nullptr)
        return nullptr;
    return method->invoker(method, target, arguments, out, result);
}

ScriptingString ScriptingStringNew(const char* text)
{
    return lintra::NewStringUTF8(text);
}

ScriptingString ScriptingStringNewWithLength(const char* bytes, int byteCount)
{
    return byteCount < 0 ? nullptr : lintra::NewStringUTF8(bytes, static_cast<size_t>(byteCount));
}

std::string ScriptingStringToEngineString(ScriptingString string)
{
    if (string == nullptr || string->length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(string->length) * 4, '\0');
    const int bytes = ConvertUTF16ToUTF8(string->Chars(), string->length, text.data());
    text.resize(static_cast<size_t>(bytes));
    return text;
}

bool ScriptingStringIsNull(ScriptingString string)
{
    return string == nullptr;
}

std::string ScriptingStringToUTF8(ScriptingString string)
{
    return ScriptingStringToEngineString(string);
}

std::string ScriptingStringToUTF8OrEmpty(ScriptingString string)
{
    return string == nullptr ? std::string() : ScriptingStringToEngineString(string);
}

ScriptingArray ScriptingArrayNew(ScriptingClass elementClass, int length)
{
    return lintra::NewArray(elementClass, length);
}

int ScriptingArrayLength(ScriptingArray array)
{
    return array != nullptr ? array->Length() : 0;
}

void* ScriptingArrayElementAddress(ScriptingArray array, int index, int elementSize)
{
    return array->Data() + static_cast<ptrdiff_t>(index) * elementSize;
}

ScriptingObject* ScriptingArrayElementAddressOfReference(ScriptingArray array, int index)
{
    return reinterpret_cast<ScriptingObject*>(array->Data()) + index;
}

ScriptingObject ScriptingArrayGetObject(ScriptingArray array, int index)
{
    return *ScriptingArrayElementAddressOfReference(array, index);
}

void ScriptingArraySetObject(ScriptingArray array, int index, ScriptingObject object)
{
    *ScriptingArrayElementAddressOfReference(array, index) = object;
}

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject object)
{
    return lintra::GCHandleNew(object, lintra::GCHandleKind::Strong);
}

ScriptingGCHandle ScriptingGCHandleNewWeak(ScriptingObject object)
{
    return lintra::GCHandleNew(object, lintra::GCHandleKind::Weak);
}

ScriptingObject ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return lintra::GCHandleGetTarget(handle);
}

ScriptingDomain ScriptingGetDomain()
{
    return lintra::GetDomain();
}

ScriptingThread ScriptingThreadAttach()
{
    return lintra::ThreadAttach();
}

void ScriptingThreadDetach(ScriptingThread thread)
{
    lintra::ThreadDetach(thread);
}

int ScriptingRunPendingFinalizers()
{
    return lintra::RunPendingFinalizers();
}

lintra::HeapWalk* ScriptingLivenessBegin(ScriptingClass reportedClass, int capacityHint,
                                         ScriptingLivenessCallback callback, void* userData)
{
    return lintra::HeapWalkBegin(reportedClass, capacityHint, callback, userData);
}

void ScriptingLivenessFromStatics(lintra::HeapWalk* state)
{
    lintra::HeapWalkFromStatics(state);
}

void ScriptingLivenessFromRoot(lintra::HeapWalk* state, ScriptingObject root)
{
    lintra::HeapWalkFromRoot(state, root);
}

void ScriptingLivenessEnd(lintra::HeapWalk* state)
{
    lintra::HeapWalkEnd(state);
}
