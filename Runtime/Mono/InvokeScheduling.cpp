#include "Runtime/Mono/InvokeScheduling.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr float kMinimumRepeatRate = 0.00001f;

void FreeName(void* userData)
{
    std::free(userData);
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
    auto* calls = static_cast<DelayedCallManager*>(GetGlobalManagerIfExists(kDelayedCallManagerSlot));
    if (calls == nullptr)
        return false;
    const std::string name = ScriptingStringToUTF8(methodName);
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, name.c_str(), name.size() + 1);
    calls->CallDelayed(&InvokeMethodByName, behaviour, delay, copy, repeatRate, &FreeName,
                       kRunFixedFrameRate | kRunDynamicFrameRate);
    return true;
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
