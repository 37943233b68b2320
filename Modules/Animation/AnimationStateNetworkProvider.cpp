#include "Modules/Animation/AnimationStateNetworkProvider.h"

#include "Modules/Animation/Animation.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr size_t kWeightOffset = 4;
constexpr size_t kTimeOffset = 8;

// Null for an object that is not an Animation component.
Animation* AsAnimation(Object& animation)
{
    return IsDerivedFrom(animation.GetClassID(), Animation::kClassID) ? static_cast<Animation*>(&animation) : nullptr;
}
} // namespace

int32_t AnimationStateNetworkProvider::GetStateCount(Object& animation)
{
    Animation* found = AsAnimation(animation);
    if (found == nullptr)
        return 0;
    Animation& component = *found;
    component.BuildStates();
    return static_cast<int32_t>(component.GetStates().size());
}

void AnimationStateNetworkProvider::Pack(Object& animation, uint8_t* buffer, int32_t count)
{
    Animation* found = AsAnimation(animation);
    if (found == nullptr || buffer == nullptr)
        return;
    Animation& component = *found;
    component.BuildStates();
    const int32_t records = std::min(count, static_cast<int32_t>(component.GetStates().size()));
    for (int32_t i = 0; i < records; ++i)
    {
        const AnimationState& state = *component.GetStates()[static_cast<size_t>(i)];
        // Bytes 1 to 3 are padding and stay as the caller left them.
        uint8_t* record = buffer + kRecordSize * static_cast<size_t>(i);
        record[0] = state.IsEnabled() ? 1 : 0;
        const float weight = state.GetWeight();
        const float time = static_cast<float>(state.GetTime());
        std::memcpy(record + kWeightOffset, &weight, sizeof(weight));
        std::memcpy(record + kTimeOffset, &time, sizeof(time));
    }
}

void AnimationStateNetworkProvider::Unpack(Object& animation, const uint8_t* buffer, int32_t count, size_t byteLength)
{
    Animation* found = AsAnimation(animation);
    if (found == nullptr || buffer == nullptr || count < 1)
        return;
    Animation& component = *found;
    component.BuildStates();
    const size_t records = std::min({static_cast<size_t>(count), component.GetStates().size(), byteLength / kRecordSize});
    for (size_t i = 0; i < records; ++i)
    {
        const uint8_t* record = buffer + kRecordSize * i;
        float weight;
        float time;
        std::memcpy(&weight, record + kWeightOffset, sizeof(weight));
        std::memcpy(&time, record + kTimeOffset, sizeof(time));
        if (!std::isfinite(weight) || !std::isfinite(time))
            continue;
        AnimationState& state = *component.GetStates()[i];
        state.SetEnabled(record[0] != 0);
        state.SetWeight(weight);
        state.SetTime(time);
    }
}
