#pragma once

// What every fuzz driver runs once before its first input, under libFuzzer and under the
// corpus replay alike: the engine's memory, log sink and start-up table, which any engine
// allocation needs.

#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <cstdio>
#include <cstdlib>

inline void StartEngineForFuzzing()
{
    if (!IsRuntimeInitialized())
        RuntimeInitialize();
}

// A driver whose set-up failed would replay its corpus against nothing and pass: it stops.
inline void StopFuzzingUnless(bool setUpSucceeded, const char* what)
{
    if (setUpSucceeded)
        return;
    std::fprintf(stderr, "fuzz driver set-up failed: %s\n", what);
    std::exit(1);
}

// The engine with the player's classes registered, for drivers that make engine objects from
// the input.
inline void StartEngineWithClassesForFuzzing()
{
    StartEngineForFuzzing();
    RegisterAllClasses();
    ClassRegistry::Initialize();
    ClassRegistry::RunInitializeClassCallbacks();
    StopFuzzingUnless(InitializeEngine(), "InitializeEngine");
}
