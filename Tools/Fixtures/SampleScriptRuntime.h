#pragma once
// The script runtime as the player starts it, with the sample's and the game's classes, for the
// tools and tests that make behaviours outside the player: a behaviour is written with its
// script's fields only while the runtime runs. Starts once per process.
#include "Game/Sample/RegisterSample.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/InternalCallRegistration.h"

inline void StartSampleScriptRuntime()
{
    if (lintra::IsInitialized())
        return;
    AddInternalCallRegistration(&RegisterAllInternalCallsAndModules);
    RegisterSample();
    CreateRootScriptingDomain();
}
