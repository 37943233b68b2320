#include "Runtime/Bindings/PlayerPrefsBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <ctime>
#include <string>

namespace
{
constexpr uint32_t kSeedMultiplier = 1812433253u;
// The float nearest to 1 / 8,388,607, so that the largest 23-bit draw gives exactly 1.
constexpr float kInverseOfLargestDraw = 1.0f / 8388607.0f;

uint32_t Step(ScriptRandomState& state)
{
    const uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

ScriptRandomState SeededWith(uint32_t seed)
{
    ScriptRandomState state;
    state.x = seed;
    state.y = state.x * kSeedMultiplier + 1u;
    state.z = state.y * kSeedMultiplier + 1u;
    state.w = state.z * kSeedMultiplier + 1u;
    return state;
}

std::string KeyOf(ScriptingString key)
{
    return ScriptingStringIsNull(key) ? std::string() : ScriptingStringToUTF8(key);
}

int32_t PlayerPrefs_TrySetInt(ScriptingString key, int32_t value)
{
    return PlayerPrefs::SetInt(KeyOf(key), value) ? 1 : 0;
}

int32_t PlayerPrefs_GetInt(ScriptingString key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(KeyOf(key), defaultValue);
}
} // namespace

ScriptRandomState& GetScriptRandomState()
{
    static ScriptRandomState s_State = SeededWith(static_cast<uint32_t>(std::time(nullptr)));
    return s_State;
}

void SeedScriptRandom(uint32_t seed)
{
    GetScriptRandomState() = SeededWith(seed);
}

float ScriptRandomRange(float min, float max)
{
    const float e = static_cast<float>(Step(GetScriptRandomState()) & 0x7FFFFFu) * kInverseOfLargestDraw;
    return e * min + (1.0f - e) * max;
}

int32_t ScriptRandomRangeInt(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    const uint32_t draw = Step(GetScriptRandomState());
    if (min < max)
    {
        const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int32_t>(static_cast<uint32_t>(min) + draw % span);
    }
    const uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
    return static_cast<int32_t>(static_cast<uint32_t>(min) - draw % span);
}

void RegisterPlayerPrefsBindings()
{
    // Seeded before any script runs.
    GetScriptRandomState();
    RegisterInternalCall("KestoEngine.PlayerPrefs::TrySetInt", &PlayerPrefs_TrySetInt);
    RegisterInternalCall("KestoEngine.PlayerPrefs::GetInt", &PlayerPrefs_GetInt);
    RegisterInternalCall("KestoEngine.Random::Range", &ScriptRandomRange);
    RegisterInternalCall("KestoEngine.Random::RandomRangeInt", &ScriptRandomRangeInt);
}
