#pragma once
// The component that plays an animator controller on its game object: it binds the controller's
// clips and the avatar's skeleton to the transforms and properties below it, makes the runtime
// records, and is updated by the animator manager in two passes per frame (the machines step,
// the clips are mixed and the root moves; then the pose is written).

#include "Modules/Animation/ObjectLinkList.h"
#include "Modules/Animator/AnimatorBoundValues.h"
#include "Modules/Animator/AnimatorManager.h"
#include "Modules/Animator/Avatar.h"
#include "Modules/Animator/Kinetra/AnimatorRuntime.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/RuntimeAnimatorController.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class Animator : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 95;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Animator";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 3;

    // Update modes.
    static constexpr int32_t kUpdateNormal = 0;
    static constexpr int32_t kUpdateAnimatePhysics = 1;
    static constexpr int32_t kUpdateUnscaledTime = 2;

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    // Bound: the avatar memory exists and holds a controller memory; an unbound animator tries to
    // bind first.
    bool IsBound();
    void BindAvatarAndController();
    void ClearBindings();

    // Pass 1: the controller step, the motion evaluation and the root motion applied to the
    // transform. Pass 2: the human steps and the evaluated values written to the hierarchy.
    void UpdatePassOne(float deltaTime);
    void UpdatePassTwo();

    void SetAvatar(PPtr<Avatar> avatar) { m_Avatar = avatar; }
    void SetController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    const kinetra::AnimatorRuntime* GetRuntime() const { return m_Runtime; }
    const AnimatorValueBindings* GetValueBindings() const { return m_ValueBindings; }

private:
    bool IsGameObjectActiveInHierarchy();
    Transform* GetOwnTransform();
    // The root's world placement into the avatar memory's root transform.
    void ReadRootTransform();
    void ApplyRootMotion();

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = kUpdateNormal;
    bool m_ApplyRootMotion = true;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    const kinetra::AvatarConstant* m_AvatarConstant = nullptr;
    // Made when the avatar has no constant of its own.
    kinetra::AvatarConstant* m_DefaultAvatar = nullptr;
    SkeletonTransformBinding* m_SkeletonBindings = nullptr;
    AnimatorValueBindings* m_ValueBindings = nullptr;
    kinetra::AnimatorRuntime* m_Runtime = nullptr;
    Transform* m_AvatarRoot = nullptr;
    ObjectLinkNode m_AvatarNode{this};
    ObjectLinkNode m_ControllerNode{this};
    AnimatorManagerNode m_ManagerNode;
};

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    constexpr int32_t kDontAnimate = 0x800000;
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kDontAnimate);
        transfer.Align();
        transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kDontAnimate);
        transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    }
}
