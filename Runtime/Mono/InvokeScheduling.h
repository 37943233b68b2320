#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

class MonoBehaviour;
class Object;

// A script's own method called by name later: once after a delay, or from then on at a rate.
// The call waits in the delayed-call manager and runs at the first fixed-step or after-Update
// pass once due, never inside the request.

// Schedules the call; a rate that is neither 0 nor above 0.00001 is refused with an error.
// Answers whether it was scheduled.
bool ScheduleInvoke(MonoBehaviour* behaviour, ScriptingString methodName, float delay, float repeatRate = 0.0f);
// The delayed-call callback: the parameterless method of that name in the script class or its
// bases, called with exceptions logged against the behaviour; nothing when there is none.
void InvokeMethodByName(Object* object, void* userData);
