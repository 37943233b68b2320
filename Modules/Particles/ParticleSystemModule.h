#pragma once

#include "Modules/Particles/MinMaxCurve.h"
#include "Modules/Particles/MinMaxGradient.h"
#include "Runtime/Foundation/Math/Vector2.h"

#include <algorithm>
#include <cstdint>

// The engine sets this meta flag on its vector-valued nodes.
inline constexpr uint32_t kVectorNodeMetaFlags = 0x200000;

// The base of the sixteen modules of a particle system; modules are plain parts of their system,
// not engine objects.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool isEnabled) : enabled(isEnabled) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }

    bool enabled;

protected:
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

// A curve whose scalar may not go below `minimum`; its polynomial forms follow the clamped scalar.
inline void ClampCurveScalarAtLeast(MinMaxCurve& curve, float minimum)
{
    curve.scalar = std::max(curve.scalar, minimum);
    curve.BuildOptimizedCurves();
}
