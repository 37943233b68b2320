#pragma once
// The enabled flag, weight and time of every legacy state of an Animation component, as records
// a network view sends and receives.

#include "Runtime/Player/ModuleInterfaces.h"

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Object& animation) override;
    void Pack(Object& animation, uint8_t* buffer, int32_t count) override;
    void Unpack(Object& animation, const uint8_t* buffer, int32_t count, size_t byteLength) override;
};
