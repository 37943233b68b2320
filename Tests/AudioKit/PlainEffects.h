#pragma once

#include <memory>

// The kit's six effects written the plain way, one sample after another, to check the kit's
// block forms against: the same numbered parameters, delays and clamps.
namespace PlainEffects
{
class Effect
{
public:
    virtual ~Effect() = default;
    virtual void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) = 0;
};

// Null for a number that is not one of the kit's effect types.
std::unique_ptr<Effect> Create(int type, int sampleRate, int channels);
} // namespace PlainEffects
