#include "Modules/Animator/Animator.h"

#include "Modules/Animator/AvatarRootSearch.h"
#include "Modules/Animator/Kinetra/AvatarSteps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

namespace
{
void OnAnimatorAssetModified(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

Quaternionf AsQuaternion(const kinetra::float4& q)
{
    const kinetra::float4 n = kinetra::NormalizeQuaternion(q);
    return Quaternionf(n.x, n.y, n.z, n.w);
}
} // namespace

Animator::Animator(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_ManagerNode.owner = this;
}

Animator::~Animator()
{
    ClearBindings();
    m_ManagerNode.Unlink();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Animator)

void Animator::RegisterClassCallbacks()
{
    ClassRegistration<Animator>::RegisterClassCallbacks(&Animator::InitializeClass, nullptr, &Animator::CleanupClass);
}

void Animator::InitializeClass()
{
    CreateAnimatorManager();
    // Programs that register the classes without the engine's start have no message tables.
    if (GetMessageHandlerTable() == nullptr)
        return;
    for (const MessageDefinition* message : {&kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidModifyAvatar})
        RegisterMessageHandler(kClassID, *message, &OnAnimatorAssetModified, message->parameterKind);
}

void Animator::CleanupClass()
{
    DestroyAnimatorManager();
}

void Animator::Reset()
{
    Base::Reset();
    m_CullingMode = 0;
    m_UpdateMode = kUpdateNormal;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

bool Animator::IsGameObjectActiveInHierarchy()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

Transform* Animator::GetOwnTransform()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Animator::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    BindAvatarAndController();
}

void Animator::Deactivate(int32_t operation)
{
    Base::Deactivate(operation);
    ClearBindings();
}

void Animator::AddToManager()
{
    m_ManagerNode.Unlink();
    AnimatorManager* manager = GetAnimatorManager();
    if (manager == nullptr || !GetEnabled() || m_Controller.IsNull() || !IsGameObjectActiveInHierarchy())
        return;
    if (m_UpdateMode == kUpdateAnimatePhysics)
        manager->GetPhysicsList().PushBack(m_ManagerNode);
    else if (m_UpdateMode == kUpdateNormal || m_UpdateMode == kUpdateUnscaledTime)
        manager->GetNormalList().PushBack(m_ManagerNode);
}

void Animator::RemoveFromManager()
{
    m_ManagerNode.Unlink();
}

bool Animator::IsBound()
{
    if (m_Runtime == nullptr)
        BindAvatarAndController();
    return m_Runtime != nullptr;
}

void Animator::BindAvatarAndController()
{
    Transform* own = GetOwnTransform();
    if (own == nullptr || !IsGameObjectActiveInHierarchy())
        return;
    ClearBindings();

    if (Avatar* avatar = ResolveObjectOfClass(m_Avatar))
    {
        m_AvatarConstant = avatar->GetAvatarConstant();
        avatar->GetUserList().LinkNode(m_AvatarNode);
    }
    if (m_AvatarConstant == nullptr)
    {
        // Without an avatar the animator still plays generic values: no skeleton, no human.
        m_DefaultAvatar = kinetra::CreateAvatarConstant(m_Allocator);
        m_AvatarConstant = m_DefaultAvatar;
        if (m_AvatarConstant == nullptr)
            return;
    }
    m_AvatarRoot = &FindAvatarRootOrSelf(m_AvatarConstant, *own, m_HasTransformHierarchy);
    m_SkeletonBindings = m_HasTransformHierarchy ? BindSkeletonTransforms(*m_AvatarRoot, *m_AvatarConstant, m_Allocator)
                                                 : BindExposedTransforms(*m_AvatarRoot, *m_AvatarConstant, m_Allocator);

    RuntimeAnimatorController* controller = ResolveObjectOfClass(m_Controller);
    if (controller == nullptr)
        return;
    controller->GetUserList().LinkNode(m_ControllerNode);
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    const ControllerClipBindings* clipBindings = controller->GetClipBindingSet();
    if (constant == nullptr || clipBindings == nullptr)
        return;
    m_ValueBindings =
        m_HasTransformHierarchy
            ? BindAnimatorValues(*clipBindings, *m_AvatarRoot, *m_AvatarConstant, *constant,
                                 m_AllowConstantClipSamplingOptimization, m_Allocator)
            : BindAnimatorValuesOptimized(*clipBindings, *m_AvatarRoot, *m_AvatarConstant, *constant,
                                          m_AllowConstantClipSamplingOptimization, m_Allocator);
    if (m_ValueBindings == nullptr)
        return;
    m_Runtime = kinetra::CreateAnimatorRuntime(m_ValueBindings->avatarBinding, m_HasTransformHierarchy, m_Allocator);
    if (m_Runtime != nullptr)
        ReadRootTransform();
}

void Animator::ClearBindings()
{
    kinetra::DestroyAnimatorRuntime(m_Runtime, m_Allocator);
    m_Runtime = nullptr;
    if (m_ValueBindings != nullptr)
        UnregisterAnimatorBindingCallbacks(*m_ValueBindings);
    DestroyAnimatorValueBindings(m_ValueBindings, m_Allocator);
    m_ValueBindings = nullptr;
    if (m_SkeletonBindings != nullptr)
        UnregisterSkeletonBindingCallbacks(*m_SkeletonBindings);
    DestroySkeletonTransformBinding(m_SkeletonBindings, m_Allocator);
    m_SkeletonBindings = nullptr;
    if (m_DefaultAvatar != nullptr)
    {
        m_DefaultAvatar->~AvatarConstant();
        m_Allocator.Deallocate(m_DefaultAvatar);
        m_DefaultAvatar = nullptr;
    }
    m_AvatarConstant = nullptr;
    m_AvatarRoot = nullptr;
    m_AvatarNode.Unlink();
    m_ControllerNode.Unlink();
}

void Animator::ReadRootTransform()
{
    Transform* own = GetOwnTransform();
    if (own == nullptr || m_Runtime == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    own->GetPositionAndRotation(position, rotation);
    // The lossy scale: the local scales along the chain of parents.
    Vector3f scale{1.0f, 1.0f, 1.0f};
    for (const Transform* t = own; t != nullptr; t = t->GetParent())
    {
        const Vector3f& local = t->GetLocalScale();
        scale = Vector3f{scale.x * local.x, scale.y * local.y, scale.z * local.z};
    }
    kinetra::xform& root = m_Runtime->memory->m_AvatarX;
    root.t = {position.x, position.y, position.z, 0.0f};
    root.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    root.s = {scale.x, scale.y, scale.z, 1.0f};
}

void Animator::ApplyRootMotion()
{
    Transform* own = GetOwnTransform();
    if (own == nullptr)
        return;
    const kinetra::AvatarConstant& avatar = *m_AvatarConstant;
    const bool rootMotion = kinetra::AvatarIsHuman(avatar) || kinetra::AvatarHasRootMotionBone(avatar);
    if (!m_ApplyRootMotion || !rootMotion)
    {
        if (HasRootTransformValues(*m_ValueBindings))
            ApplyRootTransformValues(*m_ValueBindings, *m_Runtime->output->m_DynamicValuesOutput, *own);
    }
    else
    {
        const kinetra::xform& root = m_Runtime->memory->m_AvatarX;
        own->SetPositionAndRotation(Vector3f{root.t.x, root.t.y, root.t.z}, AsQuaternion(root.q));
    }
    ReadRootTransform();
}

void Animator::UpdatePassOne(float deltaTime)
{
    if (!IsBound())
        return;
    // A script or a body may have moved the root since the last update.
    ReadRootTransform();
    kinetra::EvaluateAnimatorPassOne(m_ValueBindings->avatarBinding, *m_Runtime, deltaTime);
    ApplyRootMotion();
}

void Animator::UpdatePassTwo()
{
    if (m_Runtime == nullptr || m_ValueBindings == nullptr)
        return;
    const kinetra::EvaluationBindings& bindings = m_ValueBindings->avatarBinding;
    kinetra::EvaluateAnimatorPassTwo(bindings, *m_Runtime);
    const kinetra::AvatarConstant& avatar = *m_AvatarConstant;
    const kinetra::ValueArray& values = *m_Runtime->output->m_DynamicValuesOutput;
    kinetra::SkeletonPose* pose = m_Runtime->output->m_SkeletonPoseOutput;
    Transform* own = GetOwnTransform();
    if (m_HasTransformHierarchy && own != nullptr)
    {
        if (kinetra::AvatarIsHuman(avatar) && pose != nullptr && m_SkeletonBindings != nullptr)
            ApplySkeletonPoseToTransforms(*m_SkeletonBindings, *pose);
        // The game object's own transform is left to the root motion.
        ApplyTransformValues(*m_ValueBindings, values, *own);
        FlushAnimatedTransforms(*own, m_ValueBindings, m_SkeletonBindings);
    }
    else if (!m_HasTransformHierarchy && pose != nullptr && avatar.m_AvatarSkeleton.Get() != nullptr &&
             avatar.m_AvatarSkeletonPose.Get() != nullptr && bindings.skeletonValueIndices != nullptr)
    {
        // Without a hierarchy the skeleton pose carries the transforms: built from the values
        // (a human's own nodes are already placed), made global, and shown on the exposed ones.
        const bool human = kinetra::AvatarIsHuman(avatar);
        kinetra::SkeletonPoseFromValues(*avatar.m_AvatarSkeleton.Get(), *avatar.m_AvatarSkeletonPose.Get(), values,
                                        bindings.skeletonValueIndices, *pose,
                                        human ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
        if (!human && pose->m_Count != 0)
            pose->m_X[0] = m_Runtime->memory->m_AvatarX;
        kinetra::SkeletonPoseLocalToGlobal(*avatar.m_AvatarSkeleton.Get(), *pose, *pose);
        m_Runtime->memory->m_SkeletonPoseOutputReady = true;
        if (m_SkeletonBindings != nullptr)
            ApplyExposedTransformPose(*m_SkeletonBindings, *pose);
    }
    ApplyFloatValues(*m_ValueBindings, values);
    ApplyReferenceValues(*m_ValueBindings, values);
}
