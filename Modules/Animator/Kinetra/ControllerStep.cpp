#include "Modules/Animator/Kinetra/ControllerStep.h"

#include <algorithm>

namespace kinetra
{
namespace
{
// The timing weights of machine i's motion sets and the goto request its playing layer carries.
GotoStateRequest* PrepareMachineLayers(const ControllerConstant& controller, const AvatarInput& input,
                                       const ControllerMemory& memory, uint32_t machine, float* timingWeights,
                                       uint32_t timingCount)
{
    std::fill(timingWeights, timingWeights + timingCount, 0.0f);
    GotoStateRequest* request = nullptr;
    const uint32_t layerCount = std::min(controller.m_LayerCount, memory.m_LayerCount);
    for (uint32_t j = 0; j < layerCount; ++j)
    {
        const LayerConstant* layer = controller.m_LayerArray[j].Get();
        if (layer == nullptr || layer->m_StateMachineIndex != machine)
            continue;
        const uint32_t k = layer->m_StateMachineMotionSetIndex;
        if (k == 0)
        {
            if (timingCount != 0)
                timingWeights[0] = 1.0f;
            request = input.m_GotoStateRequests != nullptr ? &input.m_GotoStateRequests[j] : nullptr;
        }
        else if (k < timingCount)
            timingWeights[k] = layer->m_SyncedLayerAffectsTiming ? memory.m_LayerWeights[j] : 0.0f;
    }
    return request;
}
} // namespace

void ControllerStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace, const ControllerConstant* controller, const AnimationSet& set)
{
    (void)avatar;
    (void)output;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (controller == nullptr || controllerMemory == nullptr || cw == nullptr)
        return;
    workspace.m_IKOnFeet = false;
    ValueArray* parameters = controllerMemory->m_Values.Get();
    const uint32_t boolSlots = parameters != nullptr ? std::min(parameters->m_BoolCount, cw->m_TriggerResetFlagCount) : 0;
    std::fill(cw->m_TriggerResetFlags, cw->m_TriggerResetFlags + boolSlots, uint8_t{0});

    uint32_t timingCount = 0;
    const uint32_t machineCount = std::min({controller->m_StateMachineCount, controllerMemory->m_StateMachineCount,
                                            cw->m_StateMachineCount});
    for (uint32_t i = 0; i < machineCount; ++i)
    {
        const StateMachineConstant* constant = controller->m_StateMachineArray[i].Get();
        if (constant != nullptr)
            timingCount = std::max(timingCount, constant->m_MotionSetCount);
    }
    if (cw->m_MotionSetTimingWeightArray == nullptr)
        timingCount = 0;

    for (uint32_t i = 0; i < machineCount; ++i)
    {
        const StateMachineConstant* constant = controller->m_StateMachineArray[i].Get();
        StateMachineMemory* machineMemory = controllerMemory->m_StateMachineMemory[i].Get();
        StateMachineOutput* machineOutput = cw->m_StateMachineOutput[i];
        StateMachineWorkspace* machineWorkspace = cw->m_StateMachineWorkspace[i];
        if (constant == nullptr || machineMemory == nullptr || machineOutput == nullptr || machineWorkspace == nullptr)
            continue;
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = parameters;
        machineInput.m_MotionSetTimingWeights = cw->m_MotionSetTimingWeightArray;
        machineInput.m_GotoStateRequest = PrepareMachineLayers(*controller, input, *controllerMemory, i,
                                                               cw->m_MotionSetTimingWeightArray, timingCount);
        machineWorkspace->m_Definitions = controller->m_Values.Get();
        machineWorkspace->m_TriggerResetFlags = cw->m_TriggerResetFlags;
        machineWorkspace->m_TriggerResetFlagCount = boolSlots;
        EvaluateStateMachine(*constant, machineInput, *machineOutput, *machineMemory, *machineWorkspace,
                             GetClipList(set));
        // The next side is filled only in steps in which a transition ran.
        const bool nextEvaluated = machineMemory->m_InTransition || machineOutput->m_BlendFactor > 0.0f;
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || machineOutput->m_Current.m_IKOnFeet ||
                               (nextEvaluated && machineOutput->m_Next.m_IKOnFeet);
    }

    // Consumed triggers read false from now on; bools never get a flag.
    for (uint32_t k = 0; k < boolSlots; ++k)
        if (cw->m_TriggerResetFlags[k] != 0)
            parameters->m_BoolValues[k] = 0;
}
} // namespace kinetra
