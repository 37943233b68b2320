#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <memory>

// The built-in unit types the kit makes by number: each has a table of numbered parameters and
// an effect that turns a block of interleaved samples into its output, keeping its filter
// memory and delay lines between blocks. Processing allocates nothing; the delay lines are
// sized for the longest delay a parameter allows when the unit is made.
namespace AudioKit
{
enum EffectType : int
{
    kEffectLowPass = 3,
    kEffectHighPass = 5,
    kEffectEcho = 6,
    kEffectDistortion = 8,
    kEffectChorus = 12,
    kEffectReverb = 17,
};

struct EffectParameter
{
    const char* name;
    float minimum;
    float maximum;
    float initial;
};

struct EffectParameterTable
{
    const EffectParameter* parameters;
    int count;
};

// The parameters of a built-in type; an empty table for any other number.
EffectParameterTable GetEffectParameters(int type);
// Millibels to a linear gain; -10000 and below is silence.
float MillibelGain(float millibels);

class EffectUnit
{
public:
    virtual ~EffectUnit() = default;
    // `in` and `out` hold frames × channels samples and may be the same buffer; `parameters`
    // follows the type's table and is kept within its ranges by the unit's owner.
    virtual void Process(const float* in, float* out, unsigned frames, int channels, const float* parameters) = 0;
};

// Null for a number that is not a built-in type.
std::unique_ptr<EffectUnit> CreateEffectUnit(int type, int sampleRate, int channels);
} // namespace AudioKit
