#pragma once
// The per-controller record through which layers reach their clips: one entry per clip of the
// controller (its constant, curve maps and object table, filled when the controller binds its
// clips), the parameter map, the value constant of everything the clips can write, one mask per
// layer, and the blended clip capacity that sizes every animator's evaluation buffers.

#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Modules/Animator/Kinetra/ValueArray.h"

#include <cstdint>

namespace kinetra
{
// Consecutive values a clip drives from consecutive curves (each value's first curve follows the
// previous value's curves), or consecutive values it leaves to their defaults (m_Curve unused).
struct ClipValueRun
{
    uint32_t m_Value = 0;
    uint32_t m_Curve = 0;
    uint32_t m_Count = 0;
};

// The parts of the value plan: positions, quaternions, scales and floats (ints go by the sampled
// object index, so they are looked at on every sampling).
enum ClipValuePlanPart : uint32_t
{
    kPlanPositions,
    kPlanQuaternions,
    kPlanScales,
    kPlanFloats,
    kPlanPartCount,
};

// What sampling a clip writes, worked out once from its curve maps when the clip is bound: per
// part the runs of values the clip drives and the runs it leaves to their defaults, each in value
// order, and the flags of what it drives (ints left clear). It holds while the sampled output has
// at least m_CurveLimit curves.
struct ClipValuePlan
{
    uint32_t m_CurveLimit = 0;
    // Per part: where its runs start in m_Runs and how many there are of each kind.
    uint32_t m_Begin[kPlanPartCount] = {};
    uint32_t m_DrivenRuns[kPlanPartCount] = {};
    uint32_t m_DefaultRuns[kPlanPartCount] = {};
    // Per part its driven runs, then its default runs, part after part.
    OffsetPtr<ClipValueRun> m_Runs;
    OffsetPtr<ValueArrayMask> m_Driven;
};

struct AnimationSetClip
{
    // Null until bound.
    OffsetPtr<ClipMuscleConstant> m_Clip;
    int32_t m_ClipIndex = -1;
    uint32_t m_CurveCount = 0;
    // Per value of each storage type, the clip's first curve that writes it, or -1.
    OffsetPtr<int16_t> m_PositionCurveMap;
    OffsetPtr<int16_t> m_QuaternionCurveMap;
    OffsetPtr<int16_t> m_ScaleCurveMap;
    OffsetPtr<int16_t> m_FloatCurveMap;
    OffsetPtr<int16_t> m_IntCurveMap;
    uint32_t m_ObjectCount = 0;
    OffsetPtr<int32_t> m_ObjectTable;
    // Made by PrepareClipValuePlans once the maps are filled; null samples through the maps.
    OffsetPtr<ClipValuePlan> m_ValuePlan;
};

struct AnimationSet
{
    uint32_t m_BlendedClipCapacity = 2;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    OffsetPtr<AnimationSetClip> m_Clips;
    uint32_t m_ValueCount = 0;
    // Per controller parameter, the set's value a curve writes to it, or -1.
    OffsetPtr<int32_t> m_ParameterMap;
    OffsetPtr<ValueArrayConstant> m_ValueConstant;
    OffsetPtr<OffsetPtr<ValueArrayMask>> m_LayerMasks;
    int32_t m_GravityWeightIndex = -1;
    uint32_t m_ObjectTableStride = 0xFFFFFFFFu;
};

// Twice the largest GetMaxBlendedClipCount over the blend trees of every state of every layer's
// state machine (layers without a valid machine skipped), and at least 2.
uint32_t GetBlendedClipCapacity(const ControllerConstant& controller);

// Clip entries zero with clip index -1, the parameter map all -1, no value constant and no
// masks yet; null when the allocator fails.
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount, memory::Allocator& allocator);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);

// The value plan of every bound clip from its curve maps and the set's value constant (made
// again when called again); a clip whose plan cannot be made samples through its maps.
void PrepareClipValuePlans(AnimationSet& set, memory::Allocator& allocator);
} // namespace kinetra
