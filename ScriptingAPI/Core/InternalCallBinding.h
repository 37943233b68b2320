#pragma once

#include "Kits/Lintra/LintraInternalCalls.h"

// How translated code reaches the engine: each internal-call method keeps one pointer-sized
// static slot, null until its first call, and resolves its binding by the full signature
// ("KestoEngine.Transform::INTERNAL_get_position(KestoEngine.Vector3&)") on that call. Later
// calls are one load and one indirect call:
//
//     static Function s_Function = nullptr;
//     return BindInternalCall(s_Function, "KestoEngine.Object::get_name()")(this);
//
// The engine registers the bindings under their short names before the runtime starts
// (Runtime/Bindings/InternalCallRegistry.h).
namespace KestoEngine
{
// The binding in `cache`, resolved on first use. A signature that nothing registered raises
// System.MissingMethodException naming it, and the slot stays null, so a binding registered
// later is still found; nothing is ever called through a null pointer.
template <class Function>
Function BindInternalCall(Function& cache, const char* signature)
{
    if (cache == nullptr) [[unlikely]]
    {
        const void* function = lintra::runtime_resolve_internal_call(signature);
        if (function == nullptr)
            lintra::RaiseMissingInternalCall(signature);
        cache = reinterpret_cast<Function>(const_cast<void*>(function));
    }
    return cache;
}
} // namespace KestoEngine
