#include "Runtime/Gfx/FixedFunctionState.h"

#include <tuple>

namespace
{
constexpr int kUnknownCombinerOperation = 10;
constexpr int kTextureSource = 1;

int FixedFunctionStageCount(const FixedFunctionState& state)
{
    return state.stageCount < FixedFunctionState::kMaxStages ? state.stageCount : FixedFunctionState::kMaxStages;
}

bool CombinerSamplesTexture(uint32_t key)
{
    const TextureCombinerParts parts = DecodeTextureCombiner(key, true);
    if (parts.operation >= kUnknownCombinerOperation)
        return false;
    for (int source : parts.sources)
        if (source == kTextureSource)
            return true;
    return false;
}

// Compares per-stage fields of the stages below the count (equal counts assumed); the vertex
// order looks at the sampling of a stage where the fragment order looks at its combiners.
int CompareFixedFunctionStages(const FixedFunctionState& a, const FixedFunctionState& b, bool vertex)
{
    for (int stage = 0; stage < FixedFunctionStageCount(a); ++stage)
    {
        if (a.texGenModes[stage] != b.texGenModes[stage])
            return a.texGenModes[stage] < b.texGenModes[stage] ? -1 : 1;
        if (vertex)
        {
            const bool sampledA = IsTextureStageSampled(a, stage);
            const bool sampledB = IsTextureStageSampled(b, stage);
            if (sampledA != sampledB)
                return sampledA < sampledB ? -1 : 1;
            continue;
        }
        if (a.colorCombiners[stage] != b.colorCombiners[stage])
            return a.colorCombiners[stage] < b.colorCombiners[stage] ? -1 : 1;
        if (a.alphaCombiners[stage] != b.alphaCombiners[stage])
            return a.alphaCombiners[stage] < b.alphaCombiners[stage] ? -1 : 1;
    }
    return 0;
}
} // namespace

TextureCombinerParts DecodeTextureCombiner(uint32_t key, bool threeSourceSelectorTwoUnknown)
{
    TextureCombinerParts parts{};
    parts.sources[1] = static_cast<int>(key & 3u);
    parts.operands[1] = static_cast<int>((key >> 2) & 0x3Fu);
    if ((key & 0x8000u) == 0)
        parts.operation = static_cast<int>((key >> 8) & 0xFFu);
    else
    {
        parts.sources[2] = static_cast<int>((key >> 8) & 3u);
        parts.operands[2] = static_cast<int>(((key >> 10) & 6u) | 1u);
        constexpr int kThreeSourceOperations[4] = {5, 8, kUnknownCombinerOperation, 9};
        const int selector = static_cast<int>((key >> 13) & 3u);
        parts.operation = selector == 2 && !threeSourceSelectorTwoUnknown ? 5 : kThreeSourceOperations[selector];
    }
    parts.sources[0] = static_cast<int>((key >> 16) & 3u);
    parts.operands[0] = static_cast<int>((key >> 18) & 0x3Fu);
    parts.scale = static_cast<int>(key >> 24);
    return parts;
}

bool IsTextureStageSampled(const FixedFunctionState& state, int stage)
{
    if (stage < 0 || stage >= FixedFunctionStageCount(state))
        return false;
    return CombinerSamplesTexture(state.colorCombiners[stage]) || CombinerSamplesTexture(state.alphaCombiners[stage]);
}

bool FixedFunctionVertexKeyLess::operator()(const FixedFunctionState& a, const FixedFunctionState& b) const
{
    const auto fieldsA = std::tie(a.lightTypes, a.stageMatrixBits, a.cubeStages, a.stageCount, a.lightCount, a.fogMode,
                                  a.flags);
    const auto fieldsB = std::tie(b.lightTypes, b.stageMatrixBits, b.cubeStages, b.stageCount, b.lightCount, b.fogMode,
                                  b.flags);
    if (fieldsA != fieldsB)
        return fieldsA < fieldsB;
    return CompareFixedFunctionStages(a, b, true) < 0;
}

bool FixedFunctionFragmentKeyLess::operator()(const FixedFunctionState& a, const FixedFunctionState& b) const
{
    const auto fieldsA = std::tie(a.cubeStages, a.stageCount, a.fogMode, a.alphaTestFunction);
    const auto fieldsB = std::tie(b.cubeStages, b.stageCount, b.fogMode, b.alphaTestFunction);
    if (fieldsA != fieldsB)
        return fieldsA < fieldsB;
    return CompareFixedFunctionStages(a, b, false) < 0;
}
