#include "Modules/Animator/Kinetra/GenericClipMotion.h"

#include "Modules/Animator/Kinetra/ClipMotionFrames.h"

namespace kinetra
{
void ComputeGenericClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                              ClipMemory& memory)
{
    output.m_DX = xform();
    output.m_MotionX = xform();
    if (GetClipSlotCurve(constant, kClipMotionSlot) < 0)
        return;
    const float cycle = constant.m_CycleOffset + input.m_CycleOffset;
    float n = 0.0f, p = 0.0f, integerPart = 0.0f;
    const float time = ComputeClipTime(constant.m_LoopTime, input.m_Reverse, input.m_Time, constant.m_StartTime,
                                       constant.m_StopTime, cycle, n, integerPart);
    const float previousTime = ComputeClipTime(constant.m_LoopTime, input.m_Reverse, input.m_PreviousTime,
                                               constant.m_StartTime, constant.m_StopTime, cycle, p, integerPart);

    ClipMotionFrames frames;
    // The earlier time first, so a clip played forward reads its key stream forward.
    frames.previous = EvaluateClipMotionX(constant, memory, previousTime);
    frames.current = EvaluateClipMotionX(constant, memory, time);
    frames.start = constant.m_MotionStartX;
    frames.stop = constant.m_MotionStopX;
    for (xform* frame : {&frames.current, &frames.previous, &frames.start, &frames.stop})
        frame->q = GroundProjection(frame->q);
    ApplyClipMotionOptions(constant, frames);

    xform delta = ComputeClipMotionDelta(constant.m_LoopTime, n, p, input.m_Time != input.m_PreviousTime, frames);
    KeepDeltaHeading(constant, delta);
    output.m_DX = delta;
    output.m_MotionX = {frames.current.t, frames.current.q, {1.0f, 1.0f, 1.0f, 1.0f}};
    output.m_MotionStartX = frames.start;
    output.m_MotionStopX = frames.stop;
}
} // namespace kinetra
