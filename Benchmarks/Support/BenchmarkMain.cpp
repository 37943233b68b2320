// Entry of every benchmark program: the engine's run-time and class registry stand before the
// first benchmark runs, as they do in the player.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    RuntimeInitialize();
    RegisterAllClasses();
    ClassRegistry::Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RuntimeCleanup();
    return 0;
}
