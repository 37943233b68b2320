#include "Modules/Animator/Avatar.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/MessageDefinition.h"

namespace kinetra
{
namespace
{
bool IndexInside(int32_t index, uint32_t count)
{
    return index == -1 || (index >= 0 && static_cast<uint32_t>(index) < count);
}

std::string FindSkeletonFault(const Skeleton* skeleton, const char* name)
{
    if (skeleton == nullptr)
        return {};
    const SkeletonNode* nodes = skeleton->m_Node.Get();
    for (uint32_t i = 0; nodes != nullptr && i < skeleton->m_Count; ++i)
    {
        if (!IndexInside(nodes[i].m_ParentId, skeleton->m_Count))
            return FormatString("%s node %u has parent %d of %u nodes", name, i, nodes[i].m_ParentId, skeleton->m_Count);
        if (!IndexInside(nodes[i].m_AxesId, skeleton->m_AxesArray.Get() != nullptr ? skeleton->m_AxesCount : 0))
            return FormatString("%s node %u has axes %d of %u", name, i, nodes[i].m_AxesId, skeleton->m_AxesCount);
    }
    return {};
}

std::string FindIndexTableFault(const int32_t* table, uint32_t count, uint32_t range, const char* name)
{
    for (uint32_t i = 0; table != nullptr && i < count; ++i)
        if (!IndexInside(table[i], range))
            return FormatString("%s entry %u is %d of %u nodes", name, i, table[i], range);
    return {};
}

uint32_t NodeCount(const Skeleton* skeleton)
{
    return skeleton != nullptr ? skeleton->m_Count : 0;
}
} // namespace

std::string FindAvatarConstantFault(const AvatarConstant& avatar)
{
    const Skeleton* avatarSkeleton = avatar.m_AvatarSkeleton.Get();
    const Human* human = avatar.m_Human.Get();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    const Skeleton* rootMotionSkeleton = avatar.m_RootMotionSkeleton.Get();
    for (const auto& [skeleton, name] : {std::pair{avatarSkeleton, "m_AvatarSkeleton"},
                                         std::pair{humanSkeleton, "m_Human.m_Skeleton"},
                                         std::pair{rootMotionSkeleton, "m_RootMotionSkeleton"}})
        if (std::string fault = FindSkeletonFault(skeleton, name); !fault.empty())
            return fault;
    if (human != nullptr)
    {
        for (int i = 0; i < kHumanBoneCount; ++i)
            if (!IndexInside(human->m_HumanBoneIndex[i], NodeCount(humanSkeleton)))
                return FormatString("human bone %d is node %d of %u", i, human->m_HumanBoneIndex[i],
                                    NodeCount(humanSkeleton));
        for (const auto& [hand, name] : {std::pair{human->m_LeftHand.Get(), "m_LeftHand"},
                                         std::pair{human->m_RightHand.Get(), "m_RightHand"}})
            for (int i = 0; hand != nullptr && i < kHandBoneCount; ++i)
                if (!IndexInside(hand->m_HandBoneIndex[i], NodeCount(humanSkeleton)))
                    return FormatString("%s bone %d is node %d of %u", name, i, hand->m_HandBoneIndex[i],
                                        NodeCount(humanSkeleton));
    }
    if (std::string fault = FindIndexTableFault(avatar.m_HumanSkeletonIndexArray.Get(), avatar.m_HumanSkeletonIndexCount,
                                                NodeCount(avatarSkeleton), "m_HumanSkeletonIndexArray");
        !fault.empty())
        return fault;
    if (std::string fault = FindIndexTableFault(avatar.m_HumanSkeletonReverseIndexArray.Get(),
                                                avatar.m_HumanSkeletonReverseIndexCount, NodeCount(humanSkeleton),
                                                "m_HumanSkeletonReverseIndexArray");
        !fault.empty())
        return fault;
    if (std::string fault = FindIndexTableFault(avatar.m_RootMotionSkeletonIndexArray.Get(),
                                                avatar.m_RootMotionSkeletonIndexCount, NodeCount(avatarSkeleton),
                                                "m_RootMotionSkeletonIndexArray");
        !fault.empty())
        return fault;
    if (!IndexInside(avatar.m_RootMotionBoneIndex, NodeCount(avatarSkeleton)))
        return FormatString("m_RootMotionBoneIndex is %d of %u nodes", avatar.m_RootMotionBoneIndex,
                            NodeCount(avatarSkeleton));
    return {};
}
} // namespace kinetra

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this, kMemDynamicArray)
{
}

Avatar::~Avatar()
{
    // The users hear of it while the constant they took still exists.
    if (!m_UserList.empty())
        m_UserList.SendMessageToAll(kOnDidModifyAvatar);
    m_UserList.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Avatar)

const kinetra::AvatarConstant* Avatar::GetAvatarConstant() const
{
    return m_ConstantRefused ? nullptr : m_Avatar;
}

bool Avatar::HasHumanSkeleton() const
{
    const kinetra::AvatarConstant* avatar = GetAvatarConstant();
    const kinetra::Human* human = avatar != nullptr ? avatar->m_Human.Get() : nullptr;
    const kinetra::Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    return skeleton != nullptr && skeleton->m_Count > 0;
}

void Avatar::Awaken(AwakeMode)
{
    m_UserList.SendMessageToAll(kOnDidModifyAvatar);
}

void Avatar::CheckConsistency()
{
    if (!HasHumanSkeleton())
        return;
    kinetra::AvatarConstant& avatar = *m_Avatar;
    const kinetra::Skeleton& humanSkeleton = *avatar.m_Human.Get()->m_Skeleton.Get();
    const uint32_t count = humanSkeleton.m_Count;
    if (avatar.m_HumanSkeletonIndexCount == count)
        return;
    auto* table = static_cast<int32_t*>(m_Allocator.Allocate(sizeof(int32_t) * count, 4));
    if (table == nullptr)
        return;
    const kinetra::Skeleton* avatarSkeleton = avatar.m_AvatarSkeleton.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t* humanIDs = humanSkeleton.m_ID.Get();
        table[i] = avatarSkeleton != nullptr && humanIDs != nullptr
                       ? kinetra::Skeleton::FindNodeIndex(*avatarSkeleton, humanIDs[i])
                       : -1;
    }
    // The earlier table stays in the allocator until the avatar goes.
    avatar.m_HumanSkeletonIndexArray.Set(table);
    avatar.m_HumanSkeletonIndexCount = count;
}

template <class TransferFunction>
void Avatar::TransferConstant(TransferFunction& transfer)
{
    // A constant read into a new avatar lands in one block of the size stored with it.
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsWriting)
    {
        if (m_Avatar == nullptr)
        {
            uint64_t reserve = m_AvatarSize;
            if constexpr (TransferFunction::kIsReading)
                reserve = std::min<uint64_t>(reserve, kMaxAnimatorConstantGrowth * transfer.GetCache().GetBytesLeft() +
                                                          kinetra::memory::ChainedAllocator::kDefaultBlockSize);
            m_Allocator.Reserve(static_cast<size_t>(reserve));
            m_Avatar = kinetra::CreateAvatarConstant(m_Allocator);
        }
        if (m_Avatar != nullptr)
        {
            kinetra::TransferAvatarConstant(transfer, *m_Avatar, m_Allocator, "m_Avatar");
            return;
        }
    }
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // Nothing inside the constant is a reference; the type tree describes a stand-in.
        kinetra::AvatarConstant standIn;
        kinetra::TransferAvatarConstant(transfer, standIn, m_Allocator, "m_Avatar");
    }
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    TransferConstant(transfer);
    TransferNameTable(m_TOS, transfer);
    if constexpr (TransferFunction::kIsReading)
    {
        // The animator's steps trust every index of the constant.
        const std::string fault = m_Avatar != nullptr ? kinetra::FindAvatarConstantFault(*m_Avatar) : std::string();
        m_ConstantRefused = !fault.empty();
        if (m_ConstantRefused)
        {
            const std::string message = FormatString("The avatar '%s' is refused: %s; its animators use the default avatar.",
                                                     GetName().c_str(), fault.c_str());
            ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
        }
    }
}

template void Avatar::Transfer(BinaryReadTransfer&);
template void Avatar::Transfer(BinaryWriteTransfer&);
template void Avatar::Transfer(PPtrRemapper&);
template void Avatar::Transfer(TypeTreeBuilder&);
