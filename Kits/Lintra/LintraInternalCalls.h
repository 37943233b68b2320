#pragma once

// The internal-call map: native functions of the scripting API under the managed method's
// name. Filled before the runtime starts; translated code resolves a call once per call site.
namespace lintra
{
// A second entry under the same name replaces the first.
void runtime_api_add_internal_call(const char* name, const void* function);
// The whole signature, else the text before its first "(", else null.
const void* runtime_resolve_internal_call(const char* signature);
// The same as the function pointer type the caller declares (null when nothing is registered).
// Bindings are kept as data pointers; only a non-const one converts to a function pointer on
// every compiler we build with.
template <class Function>
Function resolve_internal_call_as(const char* signature)
{
    return reinterpret_cast<Function>(const_cast<void*>(runtime_resolve_internal_call(signature)));
}
// Raises System.MissingMethodException for an internal call that resolves to nothing.
[[noreturn]] void RaiseMissingInternalCall(const char* signature);
} // namespace lintra
