#pragma once
// Draws the collected casters into the bound shadow map with their shaders' shadow-caster
// passes, sorted so that casters sharing a pass, batch key and transform type draw together,
// nearest first.
#include "Runtime/Camera/ShadowCulling.h"

#include <cstdint>

// (caster-pass property hash, batch key, transform type, depth in 14 bits). A depth behind the
// camera counts as 0 and one beyond the far plane as 16383.
uint64_t MakeShadowCasterSortKey(uint32_t casterHash, uintptr_t batchKey, int32_t transformType, float depth);

struct ShadowCasterSortItem
{
    uint64_t key;
    uint64_t material;
    uint64_t caster;
};

// Sort items below this many bytes stay on the stack.
constexpr size_t kShadowCasterStackBytes = 2000;
static_assert(83 * sizeof(ShadowCasterSortItem) < kShadowCasterStackBytes, "83 caster entries sort on the stack");

// The casters whose mask has bit `bit`, each material entry one sorted draw. The device's view
// and world matrices are restored afterwards.
void RenderShadowCasters(int bit, DynamicArray<ShadowCasterEntry>& casters,
                         DynamicArray<ShadowCasterMaterial>& materials, const ShadowCullContext& context);
// The sort alone: fills items (room for one per material entry) and returns their count.
size_t BuildShadowCasterSortItems(int bit, const DynamicArray<ShadowCasterEntry>& casters,
                                  const DynamicArray<ShadowCasterMaterial>& materials, const ShadowCullContext& context,
                                  ShadowCasterSortItem* items);
