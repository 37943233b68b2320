#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

class MonoBehaviour;
class Object;

// A script's own method called by name later: once after a delay, or from then on at a rate.
// The call waits in the delayed-call manager and runs at the first fixed-step or after-Update
// pass once due, never inside the request.

// Schedules the call; a rate that is neither 0 nor above 0.00001 is refused with an error. A
// repeating call with no delay runs at the next check and then every `repeatRate` seconds.
// Answers whether it was scheduled.
bool ScheduleInvoke(MonoBehaviour* behaviour, ScriptingString methodName, float delay, float repeatRate = 0.0f);
// Drops the behaviour's waiting invokes of that method, or all of them when the name is null;
// a repeating invoke stops too.
void CancelInvoke(MonoBehaviour* behaviour, const char* methodName);
// Whether an invoke of that method (any method when the name is null) waits for the behaviour.
bool IsInvoking(MonoBehaviour* behaviour, const char* methodName);
// The delayed-call callback: the parameterless method of that name in the script class or its
// bases, called with exceptions logged against the behaviour; nothing when there is none.
void InvokeMethodByName(Object* object, void* userData);
