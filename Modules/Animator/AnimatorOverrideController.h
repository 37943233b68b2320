#pragma once
// Plays another controller with some of its clips replaced. It takes the source's constant and
// names, builds its own clip bindings from the replaced clip list on first use, and drops them
// when the source or one of its clips changes, telling its own users to bind again.

#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/RuntimeAnimatorController.h"

#include <vector>

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    using Base = RuntimeAnimatorController;
    static constexpr int32_t kClassID = 221;
    static constexpr int32_t kBaseClassID = 93;
    static constexpr const char* kClassName = "AnimatorOverrideController";
    static constexpr bool kIsAbstract = false;

    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    int32_t GetClassID() const override { return kClassID; }
    // Links into the source's users, then tells its own users to bind again.
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // The source's; null without a source.
    const kinetra::ControllerConstant* GetControllerConstant() override;
    // Built on first use; null without a source constant.
    ControllerClipBindings* GetClipBindingSet() override;
    // The source's clips, each replaced by the override of the first element naming it as the
    // original, when that override is loaded.
    AnimationClipList GetAnimationClipList() override;
    std::string NameForID(uint32_t id) override;
    // As the clip list, with overrides replacing whether loaded or not.
    AnimationClipList GetLinkedClips() override;

    void BuildBindings();
    void ClearBindings();
    // The source changed, or one of the clips: bindings go and the users bind again.
    void OnSourceModified();

    RuntimeAnimatorController* GetSourceController() const;
    void SetSourceController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    std::vector<AnimationClipOverride>& GetClipOverrides() { return m_Clips; }

private:
    AnimationClipList ReplacedClips(bool onlyLoadedOverrides);

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips;
    ControllerClipBindings* m_ClipBindings = nullptr;
    kinetra::memory::KinetraAllocator m_Allocator;
    ObjectLinkNode m_SourceNode{this};
};
