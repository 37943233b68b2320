#include "Modules/Animator/Kinetra/AvatarConstant.h"

namespace kinetra
{
const float kHumanBoneMass[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                               24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                               1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

namespace
{
float TotalBoneMass()
{
    float total = 0.0f;
    for (float mass : kHumanBoneMass)
        total += mass;
    return total;
}
} // namespace

Hand::Hand()
{
    CreateHandDefaults(*this);
}

Human::Human()
{
    CreateHumanDefaults(*this);
}

void CreateHandDefaults(Hand& hand)
{
    for (int32_t& index : hand.m_HandBoneIndex)
        index = -1;
}

void CreateHumanDefaults(Human& human)
{
    human.m_RootX = xform{};
    human.m_Skeleton.Reset();
    human.m_SkeletonPose.Reset();
    human.m_LeftHand.Reset();
    human.m_RightHand.Reset();
    human.m_HandlesCount = 0;
    human.m_Handles.Reset();
    human.m_ColliderCount = 0;
    human.m_ColliderArray.Reset();
    const float total = TotalBoneMass();
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        human.m_HumanBoneIndex[i] = -1;
        human.m_HumanBoneMass[i] = kHumanBoneMass[i] / total;
        human.m_ColliderIndex[i] = -1;
    }
    human.m_Scale = 1.0f;
    human.m_ArmTwist = 0.5f;
    human.m_ForeArmTwist = 0.5f;
    human.m_UpperLegTwist = 0.5f;
    human.m_LegTwist = 0.5f;
    human.m_ArmStretch = 0.05f;
    human.m_LegStretch = 0.05f;
    human.m_FeetSpacing = 0.0f;
    human.m_HasLeftHand = false;
    human.m_HasRightHand = false;
}

AvatarConstant* CreateAvatarConstant(memory::Allocator& allocator)
{
    return ConstructInBlob<AvatarConstant>(allocator);
}
} // namespace kinetra
