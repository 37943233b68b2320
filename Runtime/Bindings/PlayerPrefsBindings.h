#pragma once

#include <cstdint>

// KestoEngine.PlayerPrefs over the engine's preferences, and KestoEngine.Random over the one
// generator every script shares.
void RegisterPlayerPrefsBindings();

// The scripts' xorshift generator: four words seeded once from the start-up second, so two
// runs started within the same second draw the same numbers.
struct ScriptRandomState
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;
};

ScriptRandomState& GetScriptRandomState();
// x = seed, each following word the previous one times 1812433253 plus 1.
void SeedScriptRandom(uint32_t seed);
// Random.Range over floats: both ends reachable; min = max answers min.
float ScriptRandomRange(float min, float max);
// Random.Range over ints: max is never answered; min = max answers min without a step.
int32_t ScriptRandomRangeInt(int32_t min, int32_t max);
