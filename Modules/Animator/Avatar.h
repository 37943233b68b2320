#pragma once
// A character's skeleton for the animation system: the avatar constant (skeleton, poses and,
// for human characters, the human description) in the avatar's own chained allocator, and the
// names behind its IDs. Animators link into its user list; they hear "OnDidModifyAvatar" when it
// is (re)loaded and before it goes.

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/ObjectLinkList.h"
#include "Modules/Animator/AnimatorAssetTransfer.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <string>

class Avatar : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 90;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Avatar";
    static constexpr bool kIsAbstract = false;

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    int32_t GetClassID() const override { return kClassID; }
    // Tells the users to bind to the newly read constant.
    void Awaken(AwakeMode mode) override;
    // Maps each human skeleton node to the avatar skeleton node of the same ID (-1 none), when
    // the stored table does not have one entry per human node.
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Null before the avatar is read, and for a constant refused after reading.
    const kinetra::AvatarConstant* GetAvatarConstant() const;
    bool HasHumanSkeleton() const;

    ObjectLinkList& GetUserList() { return m_UserList; }
    NameTable& GetNameTable() { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    void SetAvatarSize(uint32_t size) { m_AvatarSize = size; }
    // The constant as held, refused or not.
    kinetra::AvatarConstant* GetHeldAvatarConstant() const { return m_Avatar; }
    // A constant built in this avatar's allocator (the data tool builds avatars this way).
    void SetAvatarConstant(kinetra::AvatarConstant* constant)
    {
        m_Avatar = constant;
        m_ConstantRefused = false;
    }
    kinetra::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);

    kinetra::memory::ChainedAllocator m_Allocator{kinetra::memory::ChainedAllocator::kDefaultBlockSize};
    kinetra::AvatarConstant* m_Avatar = nullptr;
    NameTable m_TOS;
    uint32_t m_AvatarSize = 0;
    ObjectLinkList m_UserList;
    // The constant failed its check after reading: animators use the default constant.
    bool m_ConstantRefused = false;
};

namespace kinetra
{
// The first index of the constant found outside what it indexes (skeleton parents and axes,
// human bone and hand indices, the index tables, the root-motion bone), described; empty when
// there is none.
std::string FindAvatarConstantFault(const AvatarConstant& avatar);
} // namespace kinetra
