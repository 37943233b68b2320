#include "Modules/Animator/KinetraAnimation.h"

#include "Modules/Animator/Animator.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/MatrixKernels.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>
#include <string>

namespace
{
KinetraAnimation* g_KinetraAnimation = nullptr;

Animator* AsAnimator(Object& object)
{
    return object.GetClassID() == Animator::kClassID ? static_cast<Animator*>(&object) : nullptr;
}

Matrix4x4f NodeMatrix(const kinetra::xform& node)
{
    const kinetra::float4 q = kinetra::NormalizeQuaternion(node.q);
    Matrix4x4f matrix;
    matrix.SetTRS(Vector3f{node.t.x, node.t.y, node.t.z}, Quaternionf(q.x, q.y, q.z, q.w),
                  Vector3f{node.s.x, node.s.y, node.s.z});
    return matrix;
}

const kinetra::SkeletonPose* ReadyPose(Animator& animator)
{
    const kinetra::AnimatorRuntime* runtime = animator.GetRuntime();
    if (animator.GetAvatarConstant() == nullptr || runtime == nullptr || !runtime->memory->m_SkeletonPoseOutputReady)
        return nullptr;
    return runtime->output->m_SkeletonPoseOutput;
}

// The animator's avatar constant, bound first when it has none yet; else the avatar asset's.
const kinetra::AvatarConstant* AvatarConstantOf(Animator& animator)
{
    if (animator.GetRuntime() == nullptr)
        animator.BindAvatarAndController();
    if (const kinetra::AvatarConstant* constant = animator.GetAvatarConstant())
        return constant;
    const Avatar* avatar = ResolveObjectOfClass(animator.GetAvatar());
    return avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
}

void* SkinningMatricesJob(void* userData)
{
    auto& job = *static_cast<AnimatorSkinningJob*>(userData);
    const auto& pose = *static_cast<const kinetra::SkeletonPose*>(job.globalSkeletonPose);
    const kinetra::xform* nodes = pose.m_X.Get();
    for (int32_t i = 0; i < job.boneCount; ++i)
    {
        const uint16_t index = job.skeletonIndices[i];
        job.outMatrices[i] = index < pose.m_Count ? NodeMatrix(nodes[index]) : Matrix4x4f();
    }
    Matrix4x4f base;
    std::memcpy(base.GetPtr(), job.base, sizeof(job.base));
    MultiplyMatrixArrayWithBase(&base, job.outMatrices, job.bindPoses, job.outMatrices, job.boneCount);
    return nullptr;
}
} // namespace

const void* KinetraAnimation::GetGlobalSkeletonPose(Object& object)
{
    Animator* animator = AsAnimator(object);
    return animator != nullptr ? ReadyPose(*animator) : nullptr;
}

bool KinetraAnimation::GetBoneMatrices(Object& object, const uint16_t* skeletonIndices, int32_t count,
                                       Matrix4x4f* outMatrices)
{
    Animator* animator = AsAnimator(object);
    if (animator == nullptr)
        return false;
    if (const kinetra::SkeletonPose* pose = ReadyPose(*animator))
    {
        for (int32_t i = 0; i < count; ++i)
            outMatrices[i] = skeletonIndices[i] < pose->m_Count ? NodeMatrix(pose->m_X.Get()[skeletonIndices[i]])
                                                                : Matrix4x4f();
        return true;
    }
    // Not evaluated yet: the avatar's resting pose placed at the game object.
    const kinetra::AvatarConstant* avatar = AvatarConstantOf(*animator);
    const kinetra::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const kinetra::SkeletonPose* resting = avatar != nullptr ? avatar->m_DefaultPose.Get() : nullptr;
    GameObject* gameObject = animator->GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (skeleton == nullptr || resting == nullptr || transform == nullptr)
        return false;
    kinetra::memory::KinetraAllocator allocator(kMemTempAlloc);
    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(*skeleton, allocator);
    if (pose == nullptr)
        return false;
    kinetra::CopySkeletonPose(*resting, *pose);
    if (pose->m_Count != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        const Vector3f scale = transform->GetLossyWorldScale();
        kinetra::xform& root = pose->m_X.Get()[0];
        root.t = {position.x, position.y, position.z, 0.0f};
        root.q = {rotation.x, rotation.y, rotation.z, rotation.w};
        root.s = {scale.x, scale.y, scale.z, 1.0f};
    }
    kinetra::SkeletonPoseLocalToGlobal(*skeleton, *pose, *pose);
    for (int32_t i = 0; i < count; ++i)
        outMatrices[i] = skeletonIndices[i] < pose->m_Count ? NodeMatrix(pose->m_X.Get()[skeletonIndices[i]])
                                                            : Matrix4x4f();
    kinetra::DestroySkeletonPose(pose, allocator);
    return true;
}

void* (*KinetraAnimation::GetSkinningMatricesJob())(void*)
{
    return &SkinningMatricesJob;
}

bool KinetraAnimation::MapBonesToSkeleton(Object& object, const uint32_t* boneNameHashes, int32_t count,
                                          uint16_t* outIndices)
{
    Animator* animator = AsAnimator(object);
    // With a hierarchy the renderer uses its bone transforms.
    if (animator == nullptr || animator->GetHasTransformHierarchy())
        return false;
    const kinetra::AvatarConstant* avatar = AvatarConstantOf(*animator);
    const kinetra::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t node = kinetra::Skeleton::FindNodeIndex(*skeleton, boneNameHashes[i]);
        if (node < 0)
        {
            const Avatar* asset = ResolveObjectOfClass(animator->GetAvatar());
            const std::string message = FormatString(
                "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
                "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                asset != nullptr ? asset->GetName().c_str() : "");
            ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError,
                             asset != nullptr ? asset->GetInstanceID() : 0);
            return false;
        }
        outIndices[i] = static_cast<uint16_t>(node);
    }
    return true;
}

void InstallKinetraAnimation()
{
    if (g_KinetraAnimation != nullptr)
        return;
    g_KinetraAnimation = new KinetraAnimation();
    SetIAnimation(g_KinetraAnimation);
}

void RemoveKinetraAnimation()
{
    if (g_KinetraAnimation == nullptr)
        return;
    if (GetIAnimation() == g_KinetraAnimation)
        SetIAnimation(nullptr);
    delete g_KinetraAnimation;
    g_KinetraAnimation = nullptr;
}
