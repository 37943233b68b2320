#include "Modules/Particles/Rand.h"

#include <atomic>

namespace
{
constexpr uint32_t kFirstSeedCounter = 0x1337;
std::atomic<uint32_t> s_SeedCounter{kFirstSeedCounter};
} // namespace

uint32_t GetParticleSeed()
{
    return s_SeedCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void ResetParticleSeedCounter()
{
    s_SeedCounter.store(kFirstSeedCounter, std::memory_order_relaxed);
}
