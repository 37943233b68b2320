#pragma once

#include "Kits/Lintra/LintraInternalCalls.h"

#include <type_traits>

// Enters one of the audio module's internal calls under its managed name.
template <class Function>
void RegisterAudioCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}
