#include "Runtime/Mono/ScriptingInvocation.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"

ScriptingObject ScriptingInvocationNoArgs::InvokeWithArguments(void** arguments, ScriptingException* exceptionOut)
{
    *exceptionOut = nullptr;
    ScriptingObject result = ScriptingInvokeMethod(method, object, arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;
    exception = *exceptionOut;
    if (logException)
        LogScriptException(exception, objectInstanceIDContextForException);
    return nullptr;
}

ScriptingObject ScriptingInvocationNoArgs::Invoke(ScriptingException* exceptionOut)
{
    void* noArguments[1] = {nullptr};
    return InvokeWithArguments(noArguments, exceptionOut);
}

ScriptingObject ScriptingInvocationNoArgs::InvokeWithoutExceptionOut()
{
    ScriptingException local = nullptr;
    return Invoke(&local);
}

bool ScriptingInvocationNoArgs::InvokeBoolean(ScriptingException* exceptionOut)
{
    ScriptingObject result = Invoke(exceptionOut);
    if (*exceptionOut != nullptr || result == nullptr)
        return false;
    // A boxed boolean: one byte after the object header.
    return *reinterpret_cast<const bool*>(reinterpret_cast<const char*>(result) + 16);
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

ScriptingObject ScriptingInvocation::Invoke(ScriptingException* exceptionOut)
{
    if (m_Arguments.Overflowed())
    {
        // The refused argument was reported when it was added; the method would read an
        // argument that is not there.
        *exceptionOut = nullptr;
        return nullptr;
    }
    return InvokeWithArguments(m_Arguments.GetArgumentPointers(), exceptionOut);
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
