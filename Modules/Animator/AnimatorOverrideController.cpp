#include "Modules/Animator/AnimatorOverrideController.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"

namespace
{
constexpr int kMaxOverrideChain = 64;

void OnOverrideSourceModified(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<AnimatorOverrideController*>(receiver)->OnSourceModified();
}
} // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(label)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    ClearBindings();
    m_SourceNode.Unlink();
    m_Clips.clear();
    ReleaseUsers();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AnimatorOverrideController)

void AnimatorOverrideController::RegisterClassCallbacks()
{
    ClassRegistration<AnimatorOverrideController>::RegisterClassCallbacks(&AnimatorOverrideController::InitializeClass);
}

void AnimatorOverrideController::InitializeClass()
{
    // Programs that register the classes without the engine's start have no message tables.
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &OnOverrideSourceModified,
                           kOnDidModifyAnimatorController.parameterKind);
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &OnOverrideSourceModified, kOnDidModifyMotion.parameterKind);
}

RuntimeAnimatorController* AnimatorOverrideController::GetSourceController() const
{
    RuntimeAnimatorController* source = ResolveObjectOfClass(m_Controller);
    // Overrides of overrides end at a controller of their own; a chain that comes back to this
    // one (or runs on without end) would ask itself for its constant forever: no source then.
    const RuntimeAnimatorController* link = source;
    for (int depth = 0; link != nullptr; ++depth)
    {
        if (link == this || depth == kMaxOverrideChain)
            return nullptr;
        if (link->GetClassID() != kClassID)
            break;
        link = ResolveObjectOfClass(static_cast<const AnimatorOverrideController*>(link)->m_Controller);
    }
    return source;
}

void AnimatorOverrideController::Awaken(AwakeMode)
{
    if (RuntimeAnimatorController* source = GetSourceController())
        source->GetUserList().LinkNode(m_SourceNode);
    NotifyUsers(kOnDidModifyAnimatorController);
}

const kinetra::ControllerConstant* AnimatorOverrideController::GetControllerConstant()
{
    RuntimeAnimatorController* source = GetSourceController();
    return source != nullptr ? source->GetControllerConstant() : nullptr;
}

ControllerClipBindings* AnimatorOverrideController::GetClipBindingSet()
{
    if (m_ClipBindings == nullptr)
        BuildBindings();
    return m_ClipBindings;
}

AnimationClipList AnimatorOverrideController::ReplacedClips(bool onlyLoadedOverrides)
{
    RuntimeAnimatorController* source = GetSourceController();
    if (source == nullptr)
        return {};
    AnimationClipList clips = source->GetAnimationClipList();
    for (PPtr<AnimationClip>& clip : clips)
        for (const AnimationClipOverride& replacement : m_Clips)
            if (replacement.m_OriginalClip == clip)
            {
                // The first element naming the clip decides, even when its override is not used.
                const bool usable = !onlyLoadedOverrides ||
                                    FindLoadedObjectOfClass<AnimationClip>(replacement.m_OverrideClip.GetInstanceID());
                if (usable && !replacement.m_OverrideClip.IsNull())
                    clip = replacement.m_OverrideClip;
                break;
            }
    return clips;
}

AnimationClipList AnimatorOverrideController::GetAnimationClipList()
{
    return ReplacedClips(true);
}

AnimationClipList AnimatorOverrideController::GetLinkedClips()
{
    return ReplacedClips(false);
}

std::string AnimatorOverrideController::NameForID(uint32_t id)
{
    RuntimeAnimatorController* source = GetSourceController();
    return source != nullptr ? source->NameForID(id) : std::string();
}

void AnimatorOverrideController::BuildBindings()
{
    ClearBindings();
    RuntimeAnimatorController* source = GetSourceController();
    const kinetra::ControllerConstant* constant = source != nullptr ? source->GetControllerConstant() : nullptr;
    if (constant == nullptr)
        return;
    RegisterClipDependencies();
    const AnimationClipList clips = OnlyAnimationClips(GetAnimationClipList());
    m_ClipBindings = BuildControllerClipBindings(constant, clips, m_Allocator);
}

void AnimatorOverrideController::ClearBindings()
{
    DestroyControllerClipBindings(m_ClipBindings, m_Allocator);
    m_ClipBindings = nullptr;
}

void AnimatorOverrideController::OnSourceModified()
{
    ClearBindings();
    NotifyUsers(kOnDidModifyAnimatorController);
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

template void AnimatorOverrideController::Transfer(BinaryReadTransfer&);
template void AnimatorOverrideController::Transfer(BinaryWriteTransfer&);
template void AnimatorOverrideController::Transfer(PPtrRemapper&);
template void AnimatorOverrideController::Transfer(TypeTreeBuilder&);
