#pragma once

#include "Kits/Lintra/LintraInternalCalls.h"

#include <type_traits>

// How the engine's bindings enter the runtime's internal-call table. Every family of bindings
// has one function that registers its calls under their short names ("KestoEngine.Transform::
// INTERNAL_get_position") with RegisterInternalCall, and one line in RegisterAllInternalCalls.
// The translated callers resolve them by full signature with BindInternalCall
// (ScriptingAPI/Core/InternalCallBinding.h).

// Enters the pair in the table; a second registration of a name replaces the first. The name
// must be a literal (the table keeps a copy, the binding list keeps none).
template <class Function>
void RegisterInternalCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

// The engine's list: every family of bindings of the scripting API, in a fixed order.
void RegisterAllInternalCalls();
// RegisterAllInternalCalls, then the modules' registration step. Added to the start-up list
// (AddInternalCallRegistration) by the program entry, so it runs before the runtime starts.
void RegisterAllInternalCallsAndModules();
