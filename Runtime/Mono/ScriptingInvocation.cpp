#include "Runtime/Mono/ScriptingInvocation.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"

ScriptingObject ScriptingInvocationNoArgs::InvokeWithArguments(void** arguments, void* resultStorage,
                                                               ScriptingException* exceptionOut)
{
    *exceptionOut = nullptr;
    ScriptingObject result = ScriptingInvokeMethod(method, object, arguments, exceptionOut, resultStorage);
    if (*exceptionOut == nullptr)
        return result;
    exception = *exceptionOut;
    if (logException)
        LogScriptException(exception, objectInstanceIDContextForException);
    return nullptr;
}

ScriptingObject ScriptingInvocationNoArgs::InvokeInto(void* result, ScriptingException* exceptionOut)
{
    void* noArguments[1] = {nullptr};
    return InvokeWithArguments(noArguments, result, exceptionOut);
}

ScriptingObject ScriptingInvocationNoArgs::InvokeWithoutExceptionOut()
{
    ScriptingException local = nullptr;
    return Invoke(&local);
}

bool ScriptingInvocationNoArgs::InvokeBoolean(ScriptingException* exceptionOut)
{
    // A boolean result goes straight into a local: stepping a coroutine must not leave a box
    // behind every frame. Any other result type is read as before, from its box.
    bool answer = false;
    const ScriptingType returnType = method != kNullScriptingMethod ? ScriptingMethodGetReturnType(method) : nullptr;
    if (returnType == nullptr || ScriptingTypeGetTypeCode(returnType) != kScriptingTypeCodeBoolean)
    {
        ScriptingObject boxed = Invoke(exceptionOut);
        return *exceptionOut == nullptr && boxed != nullptr &&
               *reinterpret_cast<const bool*>(reinterpret_cast<const char*>(boxed) + 16);
    }
    InvokeInto(&answer, exceptionOut);
    return *exceptionOut == nullptr && answer;
}

bool ScriptingInvocationNoArgs::InvokeBoolean()
{
    ScriptingException local = nullptr;
    return InvokeBoolean(&local);
}

ScriptingObject ScriptingInvocationNoArgs::InvokeIfArgumentsMatch()
{
    if (!CheckArguments())
        return nullptr;
    return InvokeWithoutExceptionOut();
}

ScriptingInvocation::ScriptingInvocation(ScriptingClass klass, const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethod(klass, methodName, -1, 0))
{
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* ns, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(
          FindScriptingMethod(FindScriptingClassInAssemblies(assemblyName, ns, className), methodName, -1, 0))
{
}

ScriptingObject ScriptingInvocation::InvokeInto(void* result, ScriptingException* exceptionOut)
{
    if (m_Arguments.Overflowed())
    {
        // The refused argument was reported when it was added; the method would read an
        // argument that is not there.
        *exceptionOut = nullptr;
        return nullptr;
    }
    return InvokeWithArguments(m_Arguments.GetArgumentPointers(), result, exceptionOut);
}

bool ScriptingInvocation::CheckArguments()
{
    return !m_Arguments.Overflowed() && method != kNullScriptingMethod &&
           m_Arguments.GetCount() == ScriptingMethodGetParamCount(method);
}

void ScriptingInvocation::TrimArgumentsToMethod()
{
    if (method != kNullScriptingMethod)
        m_Arguments.SetCount(ScriptingMethodGetParamCount(method));
}
