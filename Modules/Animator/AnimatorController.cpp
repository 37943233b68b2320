#include "Modules/Animator/AnimatorController.h"

#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"

namespace
{
// A clip the controller plays has changed: its users bind again.
void OnControllerClipModified(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<AnimatorController*>(receiver)->NotifyUsers(kOnDidModifyAnimatorController);
}
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode)
{
}

AnimatorController::~AnimatorController()
{
    ReleaseUsers();
    m_TOS.clear();
    m_ClipBindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Reset();
    m_AnimationClips.clear();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AnimatorController)

void AnimatorController::RegisterClassCallbacks()
{
    ClassRegistration<AnimatorController>::RegisterClassCallbacks(&AnimatorController::InitializeClass);
}

void AnimatorController::InitializeClass()
{
    // Programs that register the classes without the engine's start have no message tables.
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnDidModifyMotion, &OnControllerClipModified, kOnDidModifyMotion.parameterKind);
}

const kinetra::ControllerConstant* AnimatorController::GetControllerConstant()
{
    return m_ConstantRefused ? nullptr : m_Controller;
}

void AnimatorController::Awaken(AwakeMode)
{
    if (m_ClipBindings != nullptr || GetControllerConstant() == nullptr)
        return;
    RegisterClipDependencies();
    const AnimationClipList clips = OnlyAnimationClips(GetAnimationClipList());
    m_ClipBindings = BuildControllerClipBindings(m_Controller, clips, m_Allocator);
}

template <class TransferFunction>
void AnimatorController::TransferConstant(TransferFunction& transfer)
{
    // A constant read into a new controller lands in one block of the size stored with it.
    if (m_Controller == nullptr)
    {
        uint64_t reserve = m_ControllerSize;
        if constexpr (TransferFunction::kIsReading)
            reserve = std::min<uint64_t>(reserve, kMaxAnimatorConstantGrowth * transfer.GetCache().GetBytesLeft() +
                                                      kinetra::memory::ChainedAllocator::kDefaultBlockSize);
        if constexpr (TransferFunction::kIsReading || TransferFunction::kIsWriting)
        {
            m_Allocator.Reserve(static_cast<size_t>(reserve));
            m_Controller = kinetra::CreateControllerConstant(m_Allocator);
        }
    }
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsWriting)
    {
        if (m_Controller != nullptr)
        {
            kinetra::TransferControllerConstant(transfer, *m_Controller, m_Allocator, "m_Controller");
            return;
        }
    }
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // Nothing inside the constant is a reference; the type tree describes a stand-in.
        kinetra::ControllerConstant standIn;
        kinetra::TransferControllerConstant(transfer, standIn, m_Allocator, "m_Controller");
    }
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    TransferConstant(transfer);
    TransferNameTable(m_TOS, transfer);
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // The steps trust every index of the constant: a constant failing the check is kept but
        // never handed out.
        m_ConstantRefused = m_Controller != nullptr &&
                            !kinetra::ValidateControllerConstant(*m_Controller,
                                                                 static_cast<uint32_t>(m_AnimationClips.size()),
                                                                 GetName().c_str());
    }
}

template void AnimatorController::Transfer(BinaryReadTransfer&);
template void AnimatorController::Transfer(BinaryWriteTransfer&);
template void AnimatorController::Transfer(PPtrRemapper&);
template void AnimatorController::Transfer(TypeTreeBuilder&);
