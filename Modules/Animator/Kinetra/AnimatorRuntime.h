#pragma once
// Every runtime record of one bound animator together, made at binding for the worst case, and
// the evaluation of an update over them in the order the animator's passes run: the controller
// step, the motion evaluation and the root step in pass 1; for a human the pose, goals and
// skeleton steps in pass 2. Evaluation allocates nothing.

#include "Modules/Animator/Kinetra/AnimatorMemory.h"
#include "Modules/Animator/Kinetra/EvaluationBindings.h"

namespace kinetra
{
struct AnimatorRuntime
{
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
    AvatarOutput* output = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AnimationSetMemory* setMemory = nullptr;
};

// Needs the bindings' avatar, controller, animation set, value constant and defaults; null when
// one is missing or the allocator fails (nothing is kept then).
AnimatorRuntime* CreateAnimatorRuntime(const EvaluationBindings& bindings, bool hasTransformHierarchy,
                                       memory::Allocator& allocator);
void DestroyAnimatorRuntime(AnimatorRuntime* runtime, memory::Allocator& allocator);

// Pass 1 of an update of the input's delta time: the machines step, the clips are sampled and
// mixed into the output and the root moves by the root motion. Answers the root's move in world
// space (0 without root motion).
float4 EvaluateAnimatorPassOne(const EvaluationBindings& bindings, AnimatorRuntime& runtime);
// Pass 2 for a human: the pose of the human, then its goals and the avatar's skeleton pose.
void EvaluateAnimatorHumanPose(const EvaluationBindings& bindings, AnimatorRuntime& runtime);
void EvaluateAnimatorGoalsAndSkeleton(const EvaluationBindings& bindings, AnimatorRuntime& runtime);

// Both passes' evaluation outside the animator's phases (tools and fuzzing): pass 1 over
// deltaTime seconds; pass 2's human steps, the first evaluation over once a delta time went by.
float4 EvaluateAnimatorPassOne(const EvaluationBindings& bindings, AnimatorRuntime& runtime, float deltaTime);
void EvaluateAnimatorPassTwo(const EvaluationBindings& bindings, AnimatorRuntime& runtime);
} // namespace kinetra
