#pragma once

// What every fuzz driver runs once before its first input, under libFuzzer and under the
// corpus replay alike: the engine's memory, log sink and start-up table, which any engine
// allocation needs.

#include "Runtime/Player/RuntimeInitialize.h"

inline void StartEngineForFuzzing()
{
    if (!IsRuntimeInitialized())
        RuntimeInitialize();
}
