#include "Runtime/Mono/ScriptAttributeQueries.h"

#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

namespace
{
// The helper's answer for the type; a thrown exception is logged and answers null.
ScriptingObject AskHelper(ScriptingMethod method, ScriptingObject typeObject)
{
    if (method == kNullScriptingMethod || typeObject == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.AddObject(typeObject);
    ScriptingException exception = nullptr;
    ScriptingObject result = invocation.Invoke(&exception);
    return exception == nullptr ? result : nullptr;
}
} // namespace

void GetScriptRequiredComponents(ScriptingObject typeObject, std::vector<ScriptingObject>& requiredTypes)
{
    auto array = static_cast<ScriptingArray>(AskHelper(GetCommonScriptingClasses().getRequiredComponents, typeObject));
    const int length = ScriptingArrayLength(array);
    for (int i = 0; i < length; ++i)
        requiredTypes.push_back(ScriptingArrayGetObject(array, i));
}

ScriptingClass GetScriptParentTypeDisallowingMultipleInclusion(ScriptingObject typeObject)
{
    return ScriptingClassOfType(
        AskHelper(GetCommonScriptingClasses().getParentTypeDisallowingMultipleInclusion, typeObject));
}

bool CheckScriptIsEditorScript(ScriptingObject typeObject)
{
    ScriptingObject answer = AskHelper(GetCommonScriptingClasses().checkIsEditorScript, typeObject);
    return answer != nullptr && lintra::Unbox<bool>(answer);
}
