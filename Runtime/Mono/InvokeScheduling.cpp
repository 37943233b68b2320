#include "Runtime/Mono/InvokeScheduling.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
constexpr float kMinimumRepeatRate = 0.00001f;

void FreeName(void* userData)
{
    std::free(userData);
}

bool HasMethodName(void* userData, void* name)
{
    return userData != nullptr && std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
}

} // namespace

bool ScheduleInvoke(MonoBehaviour* behaviour, ScriptingString methodName, float delay, float repeatRate)
{
    // Written so that NaN is refused too.
    if (repeatRate != 0.0f && !(repeatRate > kMinimumRepeatRate))
    {
        ReportLogMessage("Invoke repeat rate has to be larger than 0.00001F)", 0, __FILE__, __LINE__, kLogModeError,
                         behaviour != nullptr ? behaviour->GetInstanceID() : 0);
        return false;
    }
    DelayedCallManager* calls = GetDelayedCallManagerIfExists();
    if (calls == nullptr)
        return false;
    const std::string name = ScriptingStringToUTF8(methodName);
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, name.c_str(), name.size() + 1);
    // The manager takes a zero delay as a second in the past and moves a repeating call on
    // from its due time, so a repeating invoke would run its missed second in a burst: one due
    // now starts its rate from now.
    if (repeatRate != 0.0f && !(delay > 0.0f))
        delay = -std::numeric_limits<float>::min();
    calls->CallDelayed(&InvokeMethodByName, behaviour, delay, copy, repeatRate, &FreeName,
                       kRunFixedFrameRate | kRunDynamicFrameRate);
    return true;
}

void CancelInvoke(MonoBehaviour* behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerIfExists();
    if (behaviour == nullptr || calls == nullptr)
        return;
    calls->CancelCallDelayed(behaviour->GetInstanceID(), &InvokeMethodByName,
                             methodName != nullptr ? &HasMethodName : nullptr, const_cast<char*>(methodName));
}

bool IsInvoking(MonoBehaviour* behaviour, const char* methodName)
{
    const DelayedCallManager* calls = GetDelayedCallManagerIfExists();
    if (behaviour == nullptr || calls == nullptr)
        return false;
    return calls->HasCallDelayed(behaviour->GetInstanceID(), &InvokeMethodByName,
                                 methodName != nullptr ? &HasMethodName : nullptr, const_cast<char*>(methodName));
}

void InvokeMethodByName(Object* object, void* userData)
{
    auto* behaviour = static_cast<MonoBehaviour*>(object);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
        return;
    const ScriptingMethod method = FindMethodInHierarchy(behaviour->GetScriptClass(), static_cast<const char*>(userData),
                                                         kScriptingMethodSkipWithParameters);
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = behaviour->GetInstance();
    invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
    invocation.InvokeWithoutExceptionOut();
}
