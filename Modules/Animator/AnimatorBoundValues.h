#pragma once
// What connects an animator's evaluated values to the objects of its hierarchy: the avatar's
// skeleton nodes bound to transforms, the controller's generic values bound to transforms and
// to curve targets of the binding cache, their default values, and the write-back the animator
// runs every update. Records come from the animator's allocator; a destroyed target clears the
// records that point at it, so later writes skip it.

#include "Modules/Animator/ControllerClipBindings.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/EvaluationBindings.h"
#include "Modules/Animator/Kinetra/ValueArray.h"
#include "Runtime/Objects/Object.h"

#include <cstdint>

class Transform;

// The awakening a target gets after the write-back changed its fields.
constexpr AwakeMode kAwakeAnimatedPropertiesChanged = static_cast<AwakeMode>(16);

struct ExposedTransform
{
    Transform* transform;
    // The skeleton node of its path and the node whose pose places it (-1 none).
    int32_t skeletonIndex;
    int32_t poseIndex;
};

struct SkeletonTransformBinding
{
    // One transform per avatar skeleton node, null where none is bound (with a hierarchy).
    uint32_t nodeCount = 0;
    Transform** nodeTransforms = nullptr;
    // 3 when a node got a transform.
    uint32_t bits = 0;
    // Transforms directly below the root (without a hierarchy).
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;
};

// The avatar part is the record the motion evaluation reads.
using AvatarValueBinding = kinetra::EvaluationBindings;

// The value kinds of transform values (the target's local position, rotation or scale).
constexpr int32_t kTransformValuePosition = 1;
constexpr int32_t kTransformValueRotation = 2;
constexpr int32_t kTransformValueScale = 3;

struct AnimatorValueBindings
{
    // Transform values: kind 1-3 and the Transform (or null) as target.
    uint32_t transformValueCount = 0;
    CurveTarget* transformValues = nullptr;
    uint32_t floatValueCount = 0;
    CurveTarget* floatValues = nullptr;
    uint32_t referenceValueCount = 0;
    CurveTarget* referenceValues = nullptr;
    // 3 when a transform value has a target, 11 when one of them is a scale.
    uint32_t bits = 0;
    bool isRectTransform = false;
    AvatarValueBinding avatarBinding;
    // Every constant transform value was dropped by the constant-pose check.
    bool droppedConstantValues = false;
    // Per kind, the index of the value that animates the animator's own transform, or -1.
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

SkeletonTransformBinding* BindSkeletonTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                                 kinetra::memory::Allocator& allocator);
// Without a hierarchy: the transforms right below the root, each placed by the skeleton node of
// its name (or of its skinned mesh's root bone); those without a node are left out.
SkeletonTransformBinding* BindExposedTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                                kinetra::memory::Allocator& allocator);
void DestroySkeletonTransformBinding(SkeletonTransformBinding* binding, kinetra::memory::Allocator& allocator);
void UnregisterSkeletonBindingCallbacks(SkeletonTransformBinding& binding);

// dropConstantValues: constant transform values that already hold the current pose are never
// written (the animator's constant clip sampling optimisation).
AnimatorValueBindings* BindAnimatorValues(const ControllerClipBindings& clipBindings, Transform& root,
                                          const kinetra::AvatarConstant& avatar,
                                          const kinetra::ControllerConstant& controller, bool dropConstantValues,
                                          kinetra::memory::Allocator& allocator);
// Without a hierarchy: no transform values (the skeleton pose carries them), generic values on
// the first transform whose name ID is the skeleton node of their path, transform defaults from
// the avatar's skeleton pose.
AnimatorValueBindings* BindAnimatorValuesOptimized(const ControllerClipBindings& clipBindings, Transform& root,
                                                   const kinetra::AvatarConstant& avatar,
                                                   const kinetra::ControllerConstant& controller,
                                                   bool dropConstantValues, kinetra::memory::Allocator& allocator);
void DestroyAnimatorValueBindings(AnimatorValueBindings* bindings, kinetra::memory::Allocator& allocator);
void UnregisterAnimatorBindingCallbacks(AnimatorValueBindings& bindings);

// The transform values of the clips' constant part to keep: the animated ones and every
// constant one up to the last whose value differs from the transform's current one.
uint32_t CountTransformValuesToKeep(const ControllerClipBindings& clipBindings, Transform* const* matches);
// The same against the avatar's skeleton pose at each binding's node (no node: not compared).
uint32_t CountTransformValuesToKeepInPose(const ControllerClipBindings& clipBindings,
                                          const kinetra::AvatarConstant& avatar);

// Main thread: generic values to their targets, each changed target awakened once per run of
// changes on it.
void ApplyFloatValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values);
void ApplyReferenceValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values);
// Inside the animator's job: every bound transform but the root.
void ApplyTransformValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values, Transform& root);
void ApplySkeletonPoseToTransforms(const SkeletonTransformBinding& binding, const kinetra::SkeletonPose& pose);
// The root's own values, then its pending changes are sent.
void ApplyRootTransformValues(const AnimatorValueBindings& bindings, const kinetra::ValueArray& values, Transform& root);
bool HasRootTransformValues(const AnimatorValueBindings& bindings);
// Main thread: each exposed transform to the world position and rotation of its pose node.
void ApplyExposedTransformPose(const SkeletonTransformBinding& binding, const kinetra::SkeletonPose& globalPose);
// Sends the root's pending transform changes when either binding binds a transform.
void FlushAnimatedTransforms(Transform& root, const AnimatorValueBindings* bindings,
                             const SkeletonTransformBinding* skeletonBinding);
