#include "Runtime/Foundation/Utilities/UserAuthorization.h"

namespace
{
UserAuthorizationState s_State;
AsyncOperationFunction s_InvokeCompletionCallback = nullptr;
AsyncOperationFunction s_Release = nullptr;
} // namespace

UserAuthorizationState& GetUserAuthorizationState()
{
    return s_State;
}

void ReplyToUserAuthorizationRequest(bool granted, bool remember)
{
    if (granted)
        s_State.grantedKinds |= s_State.requestedKinds;
    if (granted && remember)
        s_State.rememberedKinds |= s_State.requestedKinds;
    s_State.requestedKinds = 0;
    AsyncOperation* operation = s_State.pendingOperation;
    if (operation == nullptr)
        return;
    s_State.pendingOperation = nullptr;
    if (s_InvokeCompletionCallback != nullptr)
        s_InvokeCompletionCallback(operation);
    if (s_Release != nullptr)
        s_Release(operation);
}

void SetUserAuthorizationOperationFunctions(AsyncOperationFunction invokeCompletionCallback,
                                            AsyncOperationFunction release)
{
    s_InvokeCompletionCallback = invokeCompletionCallback;
    s_Release = release;
}

bool AreUserAuthorizationOperationFunctionsInstalled()
{
    return s_InvokeCompletionCallback != nullptr && s_Release != nullptr;
}
