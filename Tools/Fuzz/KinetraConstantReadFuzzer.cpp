// libFuzzer driver for the binary read of the animator's constants. The first byte chooses the
// record (bit 0 clear: a controller constant, set: an avatar constant) and the stream's byte
// order (bit 1 set: the other one, every value swapped), the rest is its stream. Any
// bytes must read within the input with at most a logged corruption message, never a fault or
// an allocation beyond what the bytes can describe; the blended clip capacity and an animation
// set are then made from a controller as the animator would; a controller that passes the
// index check is stepped a few times as an animator would step it, its machines alone and then
// whole animator updates over a generic and a human avatar. What was read writes, and
// that writing reads and writes back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/AnimatorRuntime.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Tools/KinetraBuilder/AnimationSetBuilder.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ConstantStreams.h"

#include <vector>

namespace
{
// Small blocks so that values cross block ends.
constexpr uint64_t kBlockSize = 64;
// The clip list the stepped controllers get: clips without constants, so every length is 0.
constexpr uint32_t kClipCount = 64;

// Every state machine of a checked controller, stepped with a goto request to its first state
// in the middle step.
void StepStateMachines(const kinetra::ControllerConstant& controller, kinetra::memory::ChainedAllocator& allocator)
{
    using namespace kinetra;
    const ValueArrayConstant* definitions = controller.m_Values.Get();
    ValueArray* values = definitions != nullptr ? CreateValueArray(*definitions, allocator) : nullptr;
    std::vector<uint8_t> flags(values != nullptr ? values->m_BoolCount : 0, 0);
    std::vector<AnimationSetClip> clips(kClipCount);
    const uint32_t capacity = GetBlendedClipCapacity(controller);
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[m];
        StateMachineMemory* memory = CreateStateMachineMemory(machine, allocator);
        StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, capacity, allocator);
        StateMachineOutput* output = CreateStateMachineOutput(machine, capacity, allocator);
        if (memory == nullptr || workspace == nullptr || output == nullptr)
            continue;
        workspace->m_Definitions = definitions;
        workspace->m_TriggerResetFlags = flags.data();
        workspace->m_TriggerResetFlagCount = static_cast<uint32_t>(flags.size());
        std::vector<float> timingWeights(machine.m_MotionSetCount, 1.0f);
        GotoStateRequest request;
        const StateMachineInput input{0.1f, values, timingWeights.data(), &request};
        for (int step = 0; step < 3; ++step)
        {
            if (step == 1 && machine.m_StateConstantCount > 0)
            {
                request = {machine.m_StateConstantArray[0]->m_PathID, 0.5f, 0.25f, 0.0f, 0.0f};
                memory->m_ActiveGotoState = true;
            }
            EvaluateStateMachine(machine, input, *output, *memory, *workspace, {clips.data(), kClipCount});
        }
    }
}

// Whole animator updates (controller step, motion evaluation, root and human steps) over the
// controller with clips that have no constants and a few values, with a goto request between.
void EvaluateAnimatorUpdates(const kinetra::ControllerConstant& controller, bool human,
                             kinetra::memory::ChainedAllocator& allocator)
{
    using namespace kinetra;
    builder::AvatarDescription description;
    if (human)
        description = builder::SampleHumanoidDescription();
    else
    {
        description.skeleton.names = {"", "Body"};
        description.skeleton.parents = {-1, 0};
        description.rootMotionBoneIndex = 1;
    }
    AvatarConstant* avatar = builder::BuildAvatarConstant(description, allocator);
    AnimationSet* set = builder::BuildAnimationSet(controller, {2, 1, 1, 2, 1},
                                                   std::vector<const ClipMuscleConstant*>(kClipCount), {}, allocator);
    if (avatar == nullptr || set == nullptr)
        return;
    EvaluationBindings bindings = builder::BuildEvaluationBindings(*avatar, controller, *set, allocator);
    AnimatorRuntime* runtime = CreateAnimatorRuntime(bindings, true, allocator);
    if (runtime == nullptr)
        return;
    for (int step = 0; step < 3; ++step)
    {
        if (step == 1 && controller.m_LayerCount > 0)
            runtime->input->m_GotoStateRequests[0] = {0, 0.5f, 0.25f, 0.0f, 0.0f};
        EvaluateAnimatorPassOne(bindings, *runtime, 0.1f);
        EvaluateAnimatorPassTwo(bindings, *runtime);
    }
    DestroyAnimatorRuntime(runtime, allocator);
}

template <class Record>
void ReadWriteRead(Record& record, kinetra::memory::ChainedAllocator& allocator, const std::vector<uint8_t>& bytes,
                   uint32_t flags, Record* (*create)(kinetra::memory::Allocator&))
{
    if (kinetra::builder::ReadRecordBytes(record, allocator, bytes, kBlockSize, flags).end > bytes.size() + 4)
        __builtin_trap();
    const std::vector<uint8_t> written = kinetra::builder::WriteRecordBytes(record, allocator, flags);
    kinetra::memory::ChainedAllocator again;
    Record* copy = create(again);
    if (copy == nullptr)
        __builtin_trap();
    const kinetra::builder::ReadOutcome outcome =
        kinetra::builder::ReadRecordBytes(*copy, again, written, kBlockSize, flags);
    if (outcome.end != written.size() || outcome.outOfBounds)
        __builtin_trap();
    if (kinetra::builder::WriteRecordBytes(*copy, again, flags) != written)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const uint32_t flags = (data[0] & 2) != 0 ? static_cast<uint32_t>(kTransferSwapEndian) : 0u;
    kinetra::memory::ChainedAllocator allocator;
    if ((data[0] & 1) == 0)
    {
        kinetra::ControllerConstant* controller = kinetra::CreateControllerConstant(allocator);
        ReadWriteRead(*controller, allocator, bytes, flags, &kinetra::CreateControllerConstant);
        const uint32_t capacity = kinetra::GetBlendedClipCapacity(*controller);
        if (capacity < 2 || capacity % 2 != 0)
            __builtin_trap();
        kinetra::AnimationSet* set = kinetra::CreateAnimationSet(*controller, 3, allocator);
        if (set == nullptr || set->m_BlendedClipCapacity != capacity)
            __builtin_trap();
        kinetra::DestroyAnimationSet(set, allocator);
        if (kinetra::FindControllerConstantFault(*controller, kClipCount).empty())
        {
            StepStateMachines(*controller, allocator);
            EvaluateAnimatorUpdates(*controller, false, allocator);
            EvaluateAnimatorUpdates(*controller, true, allocator);
        }
    }
    else
    {
        kinetra::AvatarConstant* avatar = kinetra::CreateAvatarConstant(allocator);
        ReadWriteRead(*avatar, allocator, bytes, flags, &kinetra::CreateAvatarConstant);
    }
    return 0;
}
