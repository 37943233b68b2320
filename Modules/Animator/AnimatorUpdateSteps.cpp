// The animator's share of the manager's passes: what its jobs compute and write, and what the
// main thread sends and writes to the scene between them.
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animator/Animator.h"
#include "Modules/Animator/AnimatorController.h"
#include "Modules/Animator/Kinetra/AvatarSteps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/Transform.h"

namespace
{
Quaternionf AsQuaternion(const kinetra::float4& q)
{
    const kinetra::float4 n = kinetra::NormalizeQuaternion(q);
    return Quaternionf(n.x, n.y, n.z, n.w);
}
} // namespace

bool Animator::RootMotionAvailable() const
{
    return m_AvatarConstant != nullptr &&
           (kinetra::AvatarIsHuman(*m_AvatarConstant) || kinetra::AvatarHasRootMotionBone(*m_AvatarConstant));
}

bool Animator::HasHumanAvatar() const
{
    return m_AvatarConstant != nullptr && kinetra::AvatarIsHuman(*m_AvatarConstant);
}

uint32_t Animator::GetLayerCount() const
{
    return m_ValueBindings != nullptr && m_ValueBindings->avatarBinding.controller != nullptr
               ? m_ValueBindings->avatarBinding.controller->m_LayerCount
               : 0;
}

bool Animator::LayerHasIKPass(uint32_t layer) const
{
    return layer < GetLayerCount() && m_ValueBindings->avatarBinding.controller->m_LayerArray.Get()[layer].Get()->m_IKPass;
}

void Animator::SetPassTwoRequests(bool ik, bool write)
{
    if (m_Runtime == nullptr)
        return;
    kinetra::ControllerWorkspace& workspace = *m_Runtime->workspace->m_ControllerWorkspace;
    workspace.m_IKPassRequested = ik;
    workspace.m_WritePassRequested = write;
}

void Animator::SendAnimatorIK(int32_t layer)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->WillHandleMessage(kOnAnimatorIK))
        gameObject->SendMessageToComponents(kOnAnimatorIK, MessagePayload::Int(layer));
}

void Animator::PassOneJob()
{
    m_DeltaPosition = Vector3f{0.0f, 0.0f, 0.0f};
    if (m_Runtime == nullptr)
        return;
    const kinetra::float4 delta = kinetra::EvaluateAnimatorPassOne(m_ValueBindings->avatarBinding, *m_Runtime);
    m_DeltaPosition = Vector3f{delta.x, delta.y, delta.z};
}

void Animator::FireEvents()
{
    if (m_Runtime == nullptr || m_Runtime->workspace->m_ControllerWorkspace->m_EventCount == 0)
        return;
    RuntimeAnimatorController* controller = ResolveObjectOfClass(m_Controller);
    if (controller == nullptr)
        return;
    // An authored controller's own list serves as it is; others build theirs (an override's
    // replacements).
    AnimationClipList built;
    if (controller->GetClassID() != AnimatorController::kClassID)
        built = controller->GetAnimationClipList();
    const AnimationClipList& clips = controller->GetClassID() == AnimatorController::kClassID
                                         ? static_cast<AnimatorController*>(controller)->GetAnimationClips()
                                         : built;
    // A handler may unbind the animator (its records go with it): the rest of the events then
    // stay unfired.
    for (uint32_t i = 0; m_Runtime != nullptr && i < m_Runtime->workspace->m_ControllerWorkspace->m_EventCount; ++i)
    {
        const kinetra::AnimatorEventRecord record = m_Runtime->workspace->m_ControllerWorkspace->m_Events[i];
        if (record.m_ClipIndex < 0 || static_cast<size_t>(record.m_ClipIndex) >= clips.size())
            continue;
        AnimationClip* clip = ResolveObjectOfClass(clips[static_cast<size_t>(record.m_ClipIndex)]);
        if (clip == nullptr || !clip->HasEvents())
            continue;
        if (record.m_Reverse)
            clip->FireAnimationEvents(this, record.m_ToTime, record.m_FromTime);
        else
            clip->FireAnimationEvents(this, record.m_FromTime, record.m_ToTime);
    }
}

void Animator::ApplyRootMotion()
{
    Transform* own = GetOwnTransform();
    GameObject* gameObject = GetGameObject();
    if (m_Runtime == nullptr || own == nullptr || gameObject == nullptr)
        return;
    if (gameObject->WillHandleMessage(kOnAnimatorMove))
    {
        // The scripts move the object themselves.
        gameObject->SendMessageToComponents(kOnAnimatorMove, MessagePayload::None());
    }
    else if (!m_ApplyRootMotion || !RootMotionAvailable())
    {
        if (HasRootTransformValues(*m_ValueBindings))
            ApplyRootTransformValues(*m_ValueBindings, *m_Runtime->output->m_DynamicValuesOutput, *own);
    }
    else
    {
        const kinetra::xform root = m_Runtime->memory->m_AvatarX;
        const kinetra::MotionOutput* motion = m_Runtime->output->m_MotionOutput;
        AnimatorRootMotionRecord record;
        record.deltaPosition = m_DeltaPosition;
        record.rootRotation = AsQuaternion(root.q);
        record.gravityWeight = motion != nullptr ? motion->m_GravityWeight : 0.0f;
        MessagePayload payload;
        payload.kind = kMessageParameterRootMotion;
        payload.value.pointer = &record;
        gameObject->SendMessageToComponents(kOnAnimatorMoveBuiltin, payload);
        if (!record.handled)
            own->SetPositionAndRotation(Vector3f{root.t.x, root.t.y, root.t.z}, record.rootRotation);
    }
    // A script or a body may have moved it.
    ReadRootTransform();
}

void Animator::HumanPoseJob()
{
    if (m_Runtime == nullptr)
        return;
    kinetra::EvaluateAnimatorHumanPose(m_ValueBindings->avatarBinding, *m_Runtime);
    PoseJob();
}

void Animator::PoseJob()
{
    if (m_Runtime == nullptr)
        return;
    const kinetra::ControllerWorkspace& workspace = *m_Runtime->workspace->m_ControllerWorkspace;
    if (workspace.m_IKPassRequested)
        kinetra::EvaluateAnimatorGoalsAndSkeleton(m_ValueBindings->avatarBinding, *m_Runtime);
    if (!workspace.m_WritePassRequested || m_HasTransformHierarchy)
        return;
    const kinetra::EvaluationBindings& bindings = m_ValueBindings->avatarBinding;
    const kinetra::AvatarConstant& avatar = *m_AvatarConstant;
    kinetra::SkeletonPose* pose = m_Runtime->output->m_SkeletonPoseOutput;
    if (pose == nullptr || avatar.m_AvatarSkeleton.Get() == nullptr || avatar.m_AvatarSkeletonPose.Get() == nullptr ||
        bindings.skeletonValueIndices == nullptr)
        return;
    // Without a hierarchy the skeleton pose carries the transforms: built from the values (a
    // human's own nodes are already placed) and made global.
    const bool human = kinetra::AvatarIsHuman(avatar);
    kinetra::SkeletonPoseFromValues(*avatar.m_AvatarSkeleton.Get(), *avatar.m_AvatarSkeletonPose.Get(),
                                    *m_Runtime->output->m_DynamicValuesOutput, bindings.skeletonValueIndices, *pose,
                                    human ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    if (!human && pose->m_Count != 0)
        pose->m_X[0] = m_Runtime->memory->m_AvatarX;
    kinetra::SkeletonPoseLocalToGlobal(*avatar.m_AvatarSkeleton.Get(), *pose, *pose);
    m_Runtime->memory->m_SkeletonPoseOutputReady = true;
}

bool Animator::NeedsPoseJob() const
{
    return !m_HasTransformHierarchy;
}

void Animator::WriteOutput()
{
    if (m_Runtime == nullptr || !m_Runtime->workspace->m_ControllerWorkspace->m_WritePassRequested)
        return;
    m_Runtime->workspace->m_ControllerWorkspace->m_WritePassRequested = false;
    Transform* own = GetOwnTransform();
    if (!m_HasTransformHierarchy || own == nullptr)
        return;
    // Written here, in list order, rather than by the jobs: animators whose hierarchies share
    // transforms then leave them as one thread would.
    const kinetra::SkeletonPose* pose = m_Runtime->output->m_SkeletonPoseOutput;
    if (kinetra::AvatarIsHuman(*m_AvatarConstant) && pose != nullptr && m_SkeletonBindings != nullptr)
        ApplySkeletonPoseToTransforms(*m_SkeletonBindings, *pose);
    // The game object's own transform is left to the root motion.
    ApplyTransformValues(*m_ValueBindings, *m_Runtime->output->m_DynamicValuesOutput, *own);
}

void Animator::MainThreadWrite(float deltaTime)
{
    if (m_Runtime == nullptr || !IsGameObjectActiveInHierarchy())
        return;
    Transform* own = GetOwnTransform();
    const kinetra::SkeletonPose* pose = m_Runtime->output->m_SkeletonPoseOutput;
    if (!m_HasTransformHierarchy)
    {
        if (m_Runtime->memory->m_SkeletonPoseOutputReady && pose != nullptr && m_SkeletonBindings != nullptr)
            ApplyExposedTransformPose(*m_SkeletonBindings, *pose);
    }
    else if (own != nullptr)
        FlushAnimatedTransforms(*own, m_ValueBindings, m_SkeletonBindings);
    const kinetra::ValueArray& values = *m_Runtime->output->m_DynamicValuesOutput;
    ApplyFloatValues(*m_ValueBindings, values);
    // A property's awakening may have unbound the animator.
    if (m_Runtime == nullptr)
        return;
    ApplyReferenceValues(*m_ValueBindings, values);
    if (m_Runtime != nullptr && deltaTime != 0.0f)
        m_Runtime->memory->m_FirstEval = false;
}
