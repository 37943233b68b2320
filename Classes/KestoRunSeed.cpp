#include "Classes/KestoRunSeed.h"

#include "Kits/ClassLibrary/System/Random.h"
#include "Runtime/Bindings/PlayerPrefsBindings.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> s_Seed{0};

int32_t RunSeed()
{
    return static_cast<int32_t>(s_Seed.load());
}
} // namespace

void SeedKestoRun(uint32_t seed)
{
    s_Seed = seed;
    System::SetRandomSeedSource(&RunSeed);
    SeedScriptRandom(seed);
}
