#include "Modules/Animator/AnimatorBindings.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Modules/Animator/Animator.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <string>
#include <type_traits>

namespace
{
template <class Function>
void RegisterAnimatorCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

Animator& ScriptingObjectToAnimatorOrThrow(ScriptingObjectPtr self)
{
    auto* animator = static_cast<Animator*>(ScriptingObjectToObjectOfClass(self, Animator::kClassID));
    if (animator == nullptr)
        RaiseNullReferenceForMissingObject();
    return *animator;
}

uint32_t HashOf(ScriptingString name)
{
    if (name == nullptr)
        return 0;
    const std::string bytes = ScriptingStringToUTF8OrEmpty(name);
    // Up to the first zero byte, as the native string would end there.
    return Animator::StringToHash(bytes.c_str());
}

void SetParameterFromScript(ScriptingObjectPtr self, ScriptingString name, bool value)
{
    Animator& animator = ScriptingObjectToAnimatorOrThrow(self);
    const AnimatorParameterStatus status = animator.SetParameterBool(HashOf(name), value);
    if (status != AnimatorParameterStatus::Done)
        AnimatorParameterCurveGuard(static_cast<int32_t>(status), ScriptingStringToUTF8OrEmpty(name).c_str());
}

int32_t Animator_StringToHash(ScriptingString name)
{
    return static_cast<int32_t>(HashOf(name));
}

void Animator_SetBoolString(ScriptingObjectPtr self, ScriptingString name, int32_t value)
{
    SetParameterFromScript(self, name, value != 0);
}

void Animator_SetTriggerString(ScriptingObjectPtr self, ScriptingString name)
{
    SetParameterFromScript(self, name, true);
}

void Animator_ResetTriggerString(ScriptingObjectPtr self, ScriptingString name)
{
    SetParameterFromScript(self, name, false);
}

void Animator_Play(ScriptingObjectPtr self, int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    ScriptingObjectToAnimatorOrThrow(self).Play(static_cast<uint32_t>(stateNameHash), layer, normalizedTime);
}

ScriptingObjectPtr Animator_get_runtimeAnimatorController(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(ScriptingObjectToAnimatorOrThrow(self).GetRuntimeAnimatorController());
}

ScriptingObjectPtr AnimationInfo_ClipInstanceToScriptingObject(int32_t instanceID)
{
    return GetOrCreateScriptingWrapperForInstanceID(instanceID);
}
} // namespace

void AnimatorParameterCurveGuard(int32_t status, const char* parameterName)
{
    const char* format = nullptr;
    switch (static_cast<AnimatorParameterStatus>(status))
    {
    case AnimatorParameterStatus::TypeMismatch:
        format = "Parameter type '%s' does not match.";
        break;
    case AnimatorParameterStatus::NoParameter:
        format = "Parameter '%s' does not exist.";
        break;
    case AnimatorParameterStatus::ControlledByCurve:
        format = "Parameter '%s' is controlled by a curve.";
        break;
    default:
        return;
    }
    const std::string message = FormatString(format, parameterName != nullptr ? parameterName : "");
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
}

void RegisterAnimatorBindings()
{
    RegisterAnimatorCall("KestoEngine.Animator::StringToHash", &Animator_StringToHash);
    RegisterAnimatorCall("KestoEngine.Animator::SetBoolString", &Animator_SetBoolString);
    RegisterAnimatorCall("KestoEngine.Animator::SetTriggerString", &Animator_SetTriggerString);
    RegisterAnimatorCall("KestoEngine.Animator::ResetTriggerString", &Animator_ResetTriggerString);
    RegisterAnimatorCall("KestoEngine.Animator::Play", &Animator_Play);
    RegisterAnimatorCall("KestoEngine.Animator::get_runtimeAnimatorController", &Animator_get_runtimeAnimatorController);
    RegisterAnimatorCall("KestoEngine.AnimationInfo::ClipInstanceToScriptingObject",
                         &AnimationInfo_ClipInstanceToScriptingObject);
}
