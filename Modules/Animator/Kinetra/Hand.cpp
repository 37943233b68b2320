#include "Modules/Animator/Kinetra/Hand.h"

#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/SkeletonAxes.h"

namespace kinetra
{
namespace
{
constexpr int kFirstPhalanxName = 5;
constexpr int kFirstFingerMuscleName = 8;

enum FingerMuscle : int
{
    kProximalStretched = 0,
    kSpread = 1,
    kIntermediateStretched = 2,
    kDistalStretched = 3,
};
} // namespace

const char* HandFingerName(int32_t index)
{
    return kHumanNameTable[index];
}

const char* HandPhalanxName(int32_t index)
{
    return kHumanNameTable[kFirstPhalanxName + index];
}

const char* HandFingerMuscleName(int32_t index)
{
    return kHumanNameTable[kFirstFingerMuscleName + index];
}

void HandPoseInit(HandPose& pose)
{
    pose = HandPose{};
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
}

void HandPoseCopyMuscles(const HandPose& source, HandPose& destination)
{
    destination.m_DoFArray = source.m_DoFArray;
}

void HandPoseToSkeleton(const Hand& hand, const Skeleton& skeleton, const float* muscles, SkeletonPose& pose)
{
    for (int finger = 0; finger < kHandFingerCount; ++finger)
    {
        const float* values = muscles + finger * kHandFingerMuscleCount;
        // Proximal: stretch on z, spread on y; the others stretch on z alone. No twist.
        const float4 phalanxValues[kHandPhalanxCount] = {
            {0.0f, values[kSpread], values[kProximalStretched], 0.0f},
            {0.0f, 0.0f, values[kIntermediateStretched], 0.0f},
            {0.0f, 0.0f, values[kDistalStretched], 0.0f},
        };
        for (int phalanx = 0; phalanx < kHandPhalanxCount; ++phalanx)
        {
            const int32_t node = hand.m_HandBoneIndex[finger * kHandPhalanxCount + phalanx];
            if (node >= 0)
                SkeletonSetDoF(skeleton, pose, phalanxValues[phalanx], node);
        }
    }
}
} // namespace kinetra
