#include "Modules/Animator/Kinetra/HumanModel.h"

#include "Modules/Animator/Kinetra/Hand.h"

namespace kinetra
{
namespace
{
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
constexpr int kFirstBoneName = 12;
constexpr int kFirstMuscleName = 36;
constexpr int kLegMuscleCount = 8;
constexpr int kLeftLegFirstMuscleBit = 19;
constexpr int kRightLegFirstMuscleBit = 27;
} // namespace

constexpr HumanMuscleAxis kHumanMuscleAxis[kHumanDoFCount] = {
    {kSpine, kAxisZ},         {kSpine, kAxisY},         {kSpine, kAxisX},         {kChest, kAxisZ},         {kChest, kAxisY},
    {kChest, kAxisX},         {kNeck, kAxisZ},          {kNeck, kAxisY},          {kNeck, kAxisX},          {kHead, kAxisZ},
    {kHead, kAxisY},          {kHead, kAxisX},          {kLeftEye, kAxisZ},       {kLeftEye, kAxisY},       {kRightEye, kAxisZ},
    {kRightEye, kAxisY},      {kJaw, kAxisZ},           {kJaw, kAxisY},           {kLeftUpperLeg, kAxisZ},  {kLeftUpperLeg, kAxisY},
    {kLeftUpperLeg, kAxisX},  {kLeftLowerLeg, kAxisZ},  {kLeftLowerLeg, kAxisX},  {kLeftFoot, kAxisZ},      {kLeftFoot, kAxisY},
    {kLeftToes, kAxisZ},      {kRightUpperLeg, kAxisZ}, {kRightUpperLeg, kAxisY}, {kRightUpperLeg, kAxisX}, {kRightLowerLeg, kAxisZ},
    {kRightLowerLeg, kAxisX}, {kRightFoot, kAxisZ},     {kRightFoot, kAxisY},     {kRightToes, kAxisZ},     {kLeftShoulder, kAxisZ},
    {kLeftShoulder, kAxisY},  {kLeftUpperArm, kAxisZ},  {kLeftUpperArm, kAxisY},  {kLeftUpperArm, kAxisX},  {kLeftLowerArm, kAxisZ},
    {kLeftLowerArm, kAxisX},  {kLeftHand, kAxisZ},      {kLeftHand, kAxisY},      {kRightShoulder, kAxisZ}, {kRightShoulder, kAxisY},
    {kRightUpperArm, kAxisZ}, {kRightUpperArm, kAxisY}, {kRightUpperArm, kAxisX}, {kRightLowerArm, kAxisZ}, {kRightLowerArm, kAxisX},
    {kRightHand, kAxisZ},     {kRightHand, kAxisY},
};

namespace
{
struct BoneMuscleTable
{
    int32_t muscle[kHumanBoneCount][3];
};

constexpr BoneMuscleTable BuildBoneMuscleTable()
{
    BoneMuscleTable table{};
    for (auto& bone : table.muscle)
        bone[0] = bone[1] = bone[2] = -1;
    for (int32_t m = 0; m < kHumanDoFCount; ++m)
        table.muscle[kHumanMuscleAxis[m].bone][kHumanMuscleAxis[m].axis] = m;
    return table;
}

constexpr BoneMuscleTable kBoneMuscle = BuildBoneMuscleTable();
} // namespace

int32_t HumanBoneMuscle(int32_t bone, int32_t axis)
{
    return kBoneMuscle.muscle[bone][axis];
}

const HumanGoalLimb kHumanGoalLimb[kHumanGoalCount] = {
    {kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
    {kRightUpperLeg, kRightLowerLeg, kRightFoot},
    {kLeftUpperArm, kLeftLowerArm, kLeftHand},
    {kRightUpperArm, kRightLowerArm, kRightHand},
};

const char* const kHumanNameTable[kHumanNameCount] = {
    "Thumb", "Index", "Middle", "Ring", "Little",
    "Proximal", "Intermediate", "Distal",
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
    "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out",
    "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out", "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down",
    "Right Upper Leg Front-Back", "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down", "Right Foot Twist In-Out",
    "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up",
    "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out",
    "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back",
    "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out", "Right Forearm Stretch",
    "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out",
};

const char* HumanBoneName(int32_t index)
{
    return kHumanNameTable[kFirstBoneName + index];
}

const char* HumanMuscleName(int32_t index)
{
    return kHumanNameTable[kFirstMuscleName + index];
}

float4 HumanGoalAxis(int32_t index)
{
    static const float4 kGoalAxes[8] = {
        {0.5f, -0.5f, 0.5f, 0.5f},           {0.5f, -0.5f, 0.5f, 0.5f},  {0.7071068f, 0.0f, 0.7071068f, 0.0f},
        {0.0f, 0.7071068f, 0.0f, 0.7071068f}, {1.0f, -1.0f, -1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f, -1.0f},
        {-1.0f, 1.0f, -1.0f, -1.0f},          {1.0f, -1.0f, 1.0f, -1.0f},
    };
    return kGoalAxes[index];
}

void HumanPoseInit(HumanPose& pose)
{
    pose = HumanPose{};
    HandPoseInit(pose.m_LeftHandPose);
    HandPoseInit(pose.m_RightHandPose);
}

HumanPoseMask HumanPoseMaskFull()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = (1u << (kHumanPoseMaskBitCount - 32)) - 1u;
    return mask;
}

bool HumanPoseMaskIsFull(const HumanPoseMask& mask)
{
    const HumanPoseMask full = HumanPoseMaskFull();
    return (mask.word0 & full.word0) == full.word0 && (mask.word1 & full.word1) == full.word1;
}

bool HumanPoseMaskHasBothLegs(const HumanPoseMask& mask)
{
    for (int i = 0; i < kLegMuscleCount; ++i)
    {
        if (!HumanPoseMaskBit(mask, kLeftLegFirstMuscleBit + i) || !HumanPoseMaskBit(mask, kRightLegFirstMuscleBit + i))
            return false;
    }
    return true;
}
} // namespace kinetra
