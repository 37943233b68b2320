// The calls the engine makes into a living script: per-frame methods, render callbacks, engine
// messages and methods called by name with an optional argument.
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstring>

namespace
{
constexpr const char* kMonoBehaviourCallsFile = "Runtime/Mono/MonoBehaviourCalls.cpp";
// Boxed values start after the object header.

// Element-type codes of method parameters.
constexpr int kTypeBoolean = 2;
constexpr int kTypeInt32 = 8;
constexpr int kTypeSingle = 12;
constexpr int kTypeDouble = 13;
constexpr int kTypeString = 14;
constexpr int kTypeValueType = 17;
constexpr int kTypeClass = 18;
constexpr int kTypeObject = 28;

void ReportCallError(const std::string& text, int line, int32_t instanceID)
{
    ReportLogMessage(text.c_str(), 0, kMonoBehaviourCallsFile, line, kLogModeError, instanceID);
}

template <class T>
T BoxedValue(ScriptingObject boxed)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(boxed) + kScriptingBoxedValueOffset, sizeof(T));
    return value;
}

double BoxedNumber(ScriptingObject boxed, int typeCode)
{
    switch (typeCode)
    {
    case kTypeDouble:
        return BoxedValue<double>(boxed);
    case kTypeSingle:
        return BoxedValue<float>(boxed);
    default:
        return BoxedValue<int32_t>(boxed);
    }
}

int ClassTypeCode(ScriptingClass klass)
{
    return klass != nullptr ? ScriptingTypeGetTypeCode(ScriptingClassGetType(klass)) : 0;
}

// The bits of the message-interest mask, by the messages that set them.
struct InterestBit
{
    const char* message;
    int32_t bit;
};
constexpr InterestBit kInterestBits[] = {
    {"OnCollisionStay", 1},       {"OnCollisionEnter", 2},   {"OnCollisionExit", 2},
    {"OnWillRenderObject", 16},   {"OnAnimatorMove", 64},    {"OnAnimatorIK", 128},
    {"OnCollisionEnter2D", 256},  {"OnCollisionExit2D", 256}, {"OnCollisionStay2D", 256},
};
} // namespace

void MonoBehaviour::CallUpdateMethod(int32_t slot)
{
    ScriptingObject instance = GetInstance();
    if (instance == nullptr)
        return;
    RunStartMethods();
    if (!StillAlive(instance, this))
        return;
    const ScriptingMethod method = Slot(slot);
    if (method == kNullScriptingMethod || !GameObjectIsActive())
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.InvokeWithoutExceptionOut();
}

void MonoBehaviour::CallRenderObject()
{
    CallUpdateMethod(kSlotRenderObject);
}

ScriptingMethod MonoBehaviour::FindMethodByName(const char* name) const
{
    if (GetInstance() == nullptr || name == nullptr)
        return kNullScriptingMethod;
    return FindMethodInHierarchy(GetScriptClass(), name, kScriptingMethodSkipStatic);
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    if (GetInstance() == nullptr || name == nullptr)
        return false;
    const ScriptingMethod method = FindMethodInHierarchy(GetScriptClass(), name, kScriptingMethodSkipWithParameters);
    if (method == kNullScriptingMethod)
        return false;
    CallMethodChecked(method);
    return true;
}

bool MonoBehaviour::CallMethodChecked(ScriptingMethod method)
{
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = ScriptingObjectGetInstanceID(GetInstance());
    if (!invocation.CheckArguments())
        return true;
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

ScriptingObject MonoBehaviour::InvokeMethodChecked(ScriptingMethod method, ScriptingObject argument,
                                                   ScriptingException* exception)
{
    *exception = nullptr;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.logException = false;

    const int parameterCount = ScriptingMethodGetParamCount(method);
    if (parameterCount == 0)
        return invocation.Invoke(exception);
    const char* name = ScriptingMethodGetName(method);
    if (argument == nullptr || parameterCount > 1)
    {
        const std::string header =
            FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        const std::string detail =
            argument == nullptr
                ? FormatString("Calling function %s with no parameters but the function requires %d.", name, parameterCount)
                : FormatString("Calling function %s with 1 parameter but the function requires %d.", name, parameterCount);
        ReportCallError(header + detail, __LINE__, GetInstanceID());
        return nullptr;
    }

    const ScriptingType parameterType = ScriptingMethodGetParamType(method, 0);
    const int expected = ScriptingTypeGetTypeCode(parameterType);
    const ScriptingClass parameterClass = ScriptingTypeGetClass(parameterType);
    const ScriptingClass argumentClass = ScriptingObjectGetClass(argument);
    const int given = ClassTypeCode(argumentClass);
    void* unboxed = reinterpret_cast<char*>(argument) + kScriptingBoxedValueOffset;
    const bool givenIsNumber = given == kTypeInt32 || given == kTypeSingle || given == kTypeDouble;

    // Converted numbers live here until the call returns.
    double asDouble = 0.0;
    float asSingle = 0.0f;
    int32_t asInt = 0;
    if (expected >= kTypeBoolean && expected <= kTypeDouble && given == expected)
        invocation.AddStruct(unboxed);
    else if (expected == kTypeDouble && givenIsNumber)
    {
        asDouble = BoxedNumber(argument, given);
        invocation.AddStruct(&asDouble);
    }
    else if (expected == kTypeSingle && givenIsNumber)
    {
        asSingle = static_cast<float>(BoxedNumber(argument, given));
        invocation.AddStruct(&asSingle);
    }
    else if (expected == kTypeInt32 && givenIsNumber)
    {
        asInt = static_cast<int32_t>(BoxedNumber(argument, given));
        invocation.AddStruct(&asInt);
    }
    else if ((expected == kTypeString && given == kTypeString) || expected == kTypeObject ||
             (expected == kTypeClass && IsClassOrSubclassOf(argumentClass, parameterClass)))
        invocation.AddObject(argument);
    else if (expected == kTypeValueType && argumentClass == parameterClass)
        invocation.AddStruct(unboxed);
    else
    {
        // The managed side finds the member and converts the argument by reflection.
        ScriptingInvocation byReflection(GetCommonScriptingClasses().invokeMember);
        byReflection.object = nullptr;
        byReflection.objectInstanceIDContextForException = GetInstanceID();
        byReflection.logException = false;
        byReflection.AddObject(GetInstance());
        byReflection.AddString(name);
        byReflection.AddObject(argument);
        if (byReflection.method == kNullScriptingMethod)
            return nullptr;
        return byReflection.Invoke(exception);
    }
    return invocation.Invoke(exception);
}

ScriptCoroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethod method, ScriptingObject argument)
{
    ScriptingObject instance = GetInstance();
    ScriptingException exception = nullptr;
    ScriptingObject result = InvokeMethodChecked(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptException(exception, ScriptingObjectGetInstanceID(instance));
        return nullptr;
    }
    // The method may have destroyed this behaviour.
    if (result == nullptr || !StillAlive(instance, this))
        return nullptr;
    return StartCoroutineIfEnumerator(method, result);
}

bool MonoBehaviour::CanHandleMessage(Object* receiver, int32_t messageID, const MessagePayload&)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    return behaviour->GetInstance() != nullptr && messageID >= 0 &&
           behaviour->m_ScriptCache->GetMethod(kFixedScriptMessageCount + messageID) != kNullScriptingMethod;
}

void MonoBehaviour::HandleMessage(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    if (behaviour->GetInstance() == nullptr || messageID < 0)
        return;
    const ScriptingMethod method = behaviour->m_ScriptCache->GetMethod(kFixedScriptMessageCount + messageID);
    if (method == kNullScriptingMethod)
        return;
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (!behaviour->GetEnabled() && table != nullptr && messageID < table->GetMessageCount() &&
        (table->GetDefinition(messageID).options & kMessageDontSendToDisabled) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.object = behaviour->GetInstance();
    invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
    // A handler may leave out the message's parameter.
    if (ScriptingMethodGetParamCount(method) > 0)
    {
        switch (payload.kind)
        {
        case kMessageParameterNone:
            break;
        case kMessageParameterInt:
            invocation.AddInt(payload.value.intValue);
            break;
        case kMessageParameterBool:
            invocation.AddBoolean(payload.value.boolValue ? 1 : 0);
            break;
        case kMessageParameterFloat:
            invocation.AddFloat(payload.value.floatValue);
            break;
        case kMessageParameterScriptObject:
        {
            ScriptingObject argument = static_cast<ScriptingObject>(payload.scriptObject);
            if (argument != nullptr)
            {
                const ScriptingClass expected = ScriptingTypeGetClass(ScriptingMethodGetParamType(method, 0));
                const ScriptingClass given = ScriptingObjectGetClass(argument);
                if (expected != nullptr && !IsClassOrSubclassOf(given, expected))
                {
                    ReportCallError(FormatString("%s couldn't be called because the expected parameter %s doesn't "
                                                 "match %s.",
                                                 ScriptingMethodGetName(method), ScriptingClassGetName(expected),
                                                 ScriptingClassGetName(given)),
                                    __LINE__, behaviour->GetInstanceID());
                    return;
                }
            }
            invocation.AddObject(argument);
            break;
        }
        case kMessageParameterCollision:
            invocation.AddObject(GetBehaviourListSeams().convertCollision(payload.value.pointer));
            break;
        case kMessageParameterCollision2D:
            invocation.AddObject(GetBehaviourListSeams().convertCollision2D(payload.value.pointer));
            break;
        default:
            invocation.AddObject(CreateOrGetScriptingWrapper(static_cast<Object*>(payload.value.pointer)));
            break;
        }
    }
    ScriptingException exception = nullptr;
    ScriptingObject result = invocation.Invoke(&exception);
    if (exception == nullptr && result != nullptr && StillAlive(invocation.object, behaviour))
        behaviour->StartCoroutineIfEnumerator(method, result);
}

int32_t MonoBehaviour::GetSupportedMessages()
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (GetInstance() == nullptr || table == nullptr)
        return 0;
    int32_t mask = 0;
    for (const InterestBit& entry : kInterestBits)
    {
        const int32_t id = table->FindMessageID(entry.message);
        if (id >= 0 && m_ScriptCache->GetMethod(kFixedScriptMessageCount + id) != kNullScriptingMethod)
            mask |= entry.bit;
    }
    return mask;
}
