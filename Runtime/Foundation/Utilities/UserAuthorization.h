#pragma once

#include <cstdint>

class AsyncOperation;

// The state of the user's authorisation of camera and microphone use, read by the scripting
// API and the immediate-mode GUI. Nothing in the engine raises a request, so both kinds stay
// granted and the requested kinds stay 0.
struct UserAuthorizationState
{
    uint32_t grantedKinds = 3;
    uint32_t requestedKinds = 0;
    // The kinds the user allowed and asked to be remembered for the site.
    uint32_t rememberedKinds = 0;
    // The script's pending request; owned (one reference) until the reply.
    AsyncOperation* pendingOperation = nullptr;
    // Instance ID of the dialog game object; 0 when there is none.
    int32_t dialogGameObjectID = 0;
};

UserAuthorizationState& GetUserAuthorizationState();

// Adds the requested kinds to the granted ones when granted (and to the remembered ones when
// asked to), clears the request, and completes and releases a pending operation.
void ReplyToUserAuthorizationRequest(bool granted, bool remember = false);

// The asynchronous operations live with the player; it installs how a pending operation is
// completed (its callback called once) and released (one reference dropped).
using AsyncOperationFunction = void (*)(AsyncOperation* operation);
void SetUserAuthorizationOperationFunctions(AsyncOperationFunction invokeCompletionCallback,
                                            AsyncOperationFunction release);
bool AreUserAuthorizationOperationFunctionsInstalled();
