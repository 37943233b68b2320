#pragma once
// The root motion one clip (or a blend of clips) produces in an update: the delta, the motion
// reference transforms, the previous root and feet, a matched target and the gravity weight,
// with the copy, blend and interpolation the motion evaluation mixes them by.

#include "Modules/Animation/Kinetra/Xform.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>

namespace kinetra
{
struct MotionOutput
{
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0.0f;

    static const char* GetTypeString() { return "MotionOutput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_DX, "m_DX");
        transfer.Transfer(m_MotionX, "m_MotionX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_PrevRootX, "m_PrevRootX");
        transfer.Transfer(m_PrevLeftFootX, "m_PrevLeftFootX");
        transfer.Transfer(m_PrevRightFootX, "m_PrevRightFootX");
        transfer.Transfer(m_TargetX, "m_TargetX");
        transfer.Transfer(m_GravityWeight, "m_GravityWeight");
    }
};

// Which groups of an output an operation touches, from the avatar's root-motion and human
// flags and the layer's body mask.
struct MotionOutputGroups
{
    bool delta = false;
    bool motion = false;
    bool feet = false;
    bool target = false;
};
MotionOutputGroups SelectMotionOutputGroups(uint32_t rootMotion, bool human, const HumanPoseMask& mask);

// Identity transforms, gravity weight 0.
void MotionOutputClear(MotionOutput& output);
void MotionOutputCopy(MotionOutput& destination, const MotionOutput& source, uint32_t rootMotion, bool human,
                      const HumanPoseMask& mask);
// Weights summing below 1 shorten translations and pull rotations toward the identity.
void MotionOutputBlend(MotionOutput& output, const MotionOutput* const* sources, const float* weights, uint32_t count,
                       uint32_t rootMotion, bool human, const HumanPoseMask& mask);
// From a weight of 1 on, a copy.
void MotionOutputLerp(MotionOutput& destination, const MotionOutput& source, uint32_t rootMotion, bool human,
                      const HumanPoseMask& mask, float weight);
} // namespace kinetra
