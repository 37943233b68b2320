#pragma once

#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

// A call of a managed method made from native code, with the instance ID of the engine object
// in whose name it runs. A managed exception never reaches native code: it is kept, logged
// against that instance ID unless logging is turned off, and the call answers null.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;
    ScriptingInvocationNoArgs(const ScriptingInvocationNoArgs&) = delete;
    ScriptingInvocationNoArgs& operator=(const ScriptingInvocationNoArgs&) = delete;

    // The result (value types boxed, null for void) or null when the method threw.
    ScriptingObject Invoke(ScriptingException* exception) { return InvokeInto(nullptr, exception); }
    // The same, with a value-type result written into `result` (the size of the method's return
    // type) instead of a box: such a call allocates nothing. `result` is untouched when it threw.
    virtual ScriptingObject InvokeInto(void* result, ScriptingException* exception);
    // Whether the collected arguments fit the method.
    virtual bool CheckArguments() { return true; }

    ScriptingObject InvokeWithoutExceptionOut();
    // True only when nothing was thrown and the result is a boxed true.
    bool InvokeBoolean(ScriptingException* exception);
    bool InvokeBoolean();
    // Null without calling when CheckArguments fails.
    ScriptingObject InvokeIfArgumentsMatch();

    ScriptingMethod method = kNullScriptingMethod;
    ScriptingObject object = nullptr;
    int32_t objectInstanceIDContextForException = 0;
    bool logException = true;
    ScriptingException exception = nullptr;

protected:
    ScriptingObject InvokeWithArguments(void** arguments, void* result, ScriptingException* exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod method) : ScriptingInvocationNoArgs(method) {}
    // The named method of that class (any parameter count), searched in that class only.
    ScriptingInvocation(ScriptingClass klass, const char* methodName);
    // The class through FindScriptingClassInAssemblies; the null method when it is missing.
    ScriptingInvocation(const char* assemblyName, const char* ns, const char* className, const char* methodName);

    using ScriptingInvocationNoArgs::Invoke;
    ScriptingObject InvokeInto(void* result, ScriptingException* exception) override;
    // The argument count equals the method's parameter count, and no argument was refused.
    bool CheckArguments() override;
    // Drops arguments beyond the method's parameter count.
    void TrimArgumentsToMethod();

    ScriptingArguments& Arguments() { return m_Arguments; }
    void AddBoolean(int32_t value) { m_Arguments.AddBoolean(value); }
    void AddInt(int32_t value) { m_Arguments.AddInt(value); }
    void AddFloat(float value) { m_Arguments.AddFloat(value); }
    void AddString(const char* text) { m_Arguments.AddString(text); }
    void AddObject(ScriptingObject value) { m_Arguments.AddObject(value); }
    void AddStruct(void* data) { m_Arguments.AddStruct(data); }
    void AddArray(ScriptingArray array) { m_Arguments.AddArray(array); }

private:
    ScriptingArguments m_Arguments;
};
