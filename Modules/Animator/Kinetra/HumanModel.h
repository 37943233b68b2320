#pragma once
// The human model: 24 bones, 52 body muscles with the bone and axis each drives, the name table
// shared with the hands, the goals with their limb chains and rotation offsets, the new-pose
// values and the bits of a human pose mask.

#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>

namespace kinetra
{
enum HumanBone : int32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
};

enum HumanGoalIndex : int32_t
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal,
};

// The bone a body muscle drives and the axis of the bone's values (0 x, 1 y, 2 z).
struct HumanMuscleAxis
{
    int32_t bone;
    int32_t axis;
};
extern const HumanMuscleAxis kHumanMuscleAxis[kHumanDoFCount];
// Per bone and axis the muscle that drives it, -1 for none.
int32_t HumanBoneMuscle(int32_t bone, int32_t axis);

// The limb of a goal: top, middle and end bone.
struct HumanGoalLimb
{
    int32_t top;
    int32_t middle;
    int32_t end;
};
extern const HumanGoalLimb kHumanGoalLimb[kHumanGoalCount];

constexpr int kHumanNameCount = 88;
// Fingers, phalanges, finger muscles, bones, body muscles, in that order.
extern const char* const kHumanNameTable[kHumanNameCount];
// The index is the caller's to keep in range.
const char* HumanBoneName(int32_t index);
const char* HumanMuscleName(int32_t index);

// Row index (0-7) of the goal rotation offsets.
float4 HumanGoalAxis(int32_t index);

// Identity root, goal and grab transforms, every other value zero.
void HumanPoseInit(HumanPose& pose);

// Mask bits: 0 the root, 1 + k muscle k, 53 + i goal i, 57 the left hand, 58 the right.
constexpr int kHumanPoseMaskRootBit = 0;
constexpr int kHumanPoseMaskFirstMuscleBit = 1;
constexpr int kHumanPoseMaskFirstGoalBit = 53;
constexpr int kHumanPoseMaskLeftHandBit = 57;
constexpr int kHumanPoseMaskRightHandBit = 58;
constexpr int kHumanPoseMaskBitCount = 59;

inline bool HumanPoseMaskBit(const HumanPoseMask& mask, int bit)
{
    const uint32_t word = bit < 32 ? mask.word0 : mask.word1;
    return ((word >> (bit & 31)) & 1u) != 0;
}
inline void HumanPoseMaskSetBit(HumanPoseMask& mask, int bit, bool value)
{
    uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
    const uint32_t flag = 1u << (bit & 31);
    word = value ? (word | flag) : (word & ~flag);
}
// Every bit of the root, the muscles, the goals and the hands.
HumanPoseMask HumanPoseMaskFull();
bool HumanPoseMaskIsFull(const HumanPoseMask& mask);
// Every muscle of both legs selected.
bool HumanPoseMaskHasBothLegs(const HumanPoseMask& mask);
} // namespace kinetra
