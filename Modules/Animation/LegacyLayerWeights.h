#pragma once
// How the legacy states of one Animation component share a bound property: states are grouped by
// runs of equal layer in list order (higher layers first); a group whose weights sum to more than
// 1 is scaled down to 1, lower groups get what the higher ones leave, and the result is
// normalised.

#include "Modules/Animation/AnimationState.h"

#include <algorithm>
#include <cstdint>

// Threshold below which a weight counts as nothing.
constexpr float kLegacyWeightEpsilon = 0.0001f;

// weights[k] for each of the count states; groups and groupSums are scratch of count entries.
template <class Participates>
void ComputeLayerWeights(AnimationState* const* states, int32_t count, Participates participates, float* weights,
                         int32_t* groups, float* groupSums)
{
    if (count <= 0)
        return;
    int32_t group = 0;
    int32_t previousLayer = states[0]->GetLayer();
    groupSums[0] = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        const AnimationState& state = *states[k];
        if (participates(k))
        {
            if (state.GetLayer() != previousLayer)
            {
                ++group;
                groupSums[group] = 0.0f;
            }
            groupSums[group] += state.GetWeight();
            groups[k] = group;
            weights[k] = state.GetWeight();
        }
        else
        {
            groups[k] = -1;
            weights[k] = 0.0f;
        }
        previousLayer = state.GetLayer();
    }
    // The factor of each group replaces its sum.
    float remaining = 1.0f;
    for (int32_t g = 0; g <= group; ++g)
    {
        const float sum = groupSums[g];
        groupSums[g] = remaining / std::max(sum, 1.0f);
        remaining = std::max(remaining - remaining * sum, 0.0f);
    }
    float total = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        if (groups[k] >= 0)
            weights[k] *= groupSums[groups[k]];
        total += weights[k];
    }
    const float scale = total > kLegacyWeightEpsilon ? 1.0f / total : 0.0f;
    for (int32_t k = 0; k < count; ++k)
        weights[k] *= scale;
}
