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
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <cstring>

class Renderer;

// What a state of a layer reports to scripts: the state's identifiers, its normalized time and
// duration as of the last step, and whether it loops.
struct AnimatorStateInfo
{
    uint32_t nameHash = 0;
    uint32_t pathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    uint32_t tagHash = 0;
    bool loop = false;
};

// The result of a parameter set.
enum class AnimatorParameterStatus : int32_t
{
    Done = 0,
    TypeMismatch = 1,
    NoParameter = 2,
    NotBound = 3,
    ControlledByCurve = 4,
};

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
    static constexpr int32_t kCullBasedOnRenderers = 1;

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

    // The name hash of parameters and states: zlib's CRC-32 of the UTF-8 bytes, 0 for null.
    static uint32_t StringToHash(const char* name);
    static uint32_t StringToHash(const char* name, size_t length);

    // Script controls; each does nothing on an animator that cannot bind.
    void Play(uint32_t stateNameHash, int32_t layer, float normalizedTime);
    AnimatorParameterStatus SetParameterBool(uint32_t id, bool value);
    AnimatorParameterStatus SetBool(uint32_t id, bool value) { return SetParameterBool(id, value); }
    AnimatorParameterStatus SetTrigger(uint32_t id) { return SetParameterBool(id, true); }
    AnimatorParameterStatus ResetTrigger(uint32_t id) { return SetParameterBool(id, false); }
    // Minus infinity as the time keeps a state that already plays at its time.
    void GotoState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                   float transitionTime);
    bool GetAnimatorStateInfo(int32_t layer, bool current, AnimatorStateInfo& info);
    bool IsValidLayerIndex(int32_t layer);
    RuntimeAnimatorController* GetRuntimeAnimatorController();

    // Culling: with culling mode 1 pass 2 runs only while a renderer below is visible.
    void CollectRenderers();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    void TransformChanged(int32_t mask);
    // Listed when the controller is set and the behaviour is added; fixes the manager's lists.
    void UpdateManagerState();

    // The per-animator steps of the manager's passes. The job steps (named ...Job) touch only
    // this animator's records and read the shared constants; the others, which read or write the
    // scene or send messages, run on the main thread.
    // The root's world placement into the avatar memory's root transform.
    void ReadRootTransform();
    // The controller step, the motion evaluation and the root step.
    void PassOneJob();
    void FireEvents();
    void ApplyRootMotion();
    // The human pose step, then what PoseJob does.
    void HumanPoseJob();
    // The goals and skeleton steps when the IK pass is requested; the skeleton pose of an animator
    // without a transform hierarchy when the write pass is.
    void PoseJob();
    // Whether PoseJob has work for an animator that is not human.
    bool NeedsPoseJob() const;
    // The requested write pass: the pose and values to the bound transforms.
    void WriteOutput();
    void MainThreadWrite(float deltaTime);
    // Requests for pass 2 (the IK flag and the write flag of the controller workspace).
    void SetPassTwoRequests(bool ik, bool write);
    bool HasHumanAvatar() const;
    uint32_t GetLayerCount() const;
    bool LayerHasIKPass(uint32_t layer) const;
    // Sends "OnAnimatorIK" with the layer when a component of the game object takes it.
    void SendAnimatorIK(int32_t layer);

    // Positions in the manager's normal and physics lists, -1 when absent.
    int32_t& NormalListIndex() { return m_NormalListIndex; }
    int32_t& PhysicsListIndex() { return m_PhysicsListIndex; }
    bool IsListed() const { return m_NormalListIndex != -1 || m_PhysicsListIndex != -1; }

    void SetAvatar(PPtr<Avatar> avatar) { m_Avatar = avatar; }
    void SetController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetCullingMode(int32_t mode) { m_CullingMode = mode; }
    int32_t GetCullingMode() const { return m_CullingMode; }
    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetUpdateMode(int32_t mode) { m_UpdateMode = mode; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    const kinetra::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    PPtr<Avatar> GetAvatar() const { return m_Avatar; }
    const Vector3f& GetRootDeltaPosition() const { return m_DeltaPosition; }
    size_t GetRendererCount() const { return m_Renderers.size(); }
    const kinetra::AnimatorRuntime* GetRuntime() const { return m_Runtime; }
    const AnimatorValueBindings* GetValueBindings() const { return m_ValueBindings; }

private:
    bool IsGameObjectActiveInHierarchy();
    Transform* GetOwnTransform();
    bool RootMotionAvailable() const;
    int32_t FindStateInLayers(uint32_t stateID) const;
    void ClearRendererList();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* sender, int32_t eventCode);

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
    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    bool m_Visible = false;
    Vector3f m_DeltaPosition{0.0f, 0.0f, 0.0f};
    DynamicArray<Renderer*> m_Renderers{kMemDynamicArray};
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
