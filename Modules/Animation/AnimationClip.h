#pragma once
// The animation clip asset: rotation, position, scale, property and object-reference curves,
// events, and the compiled muscle-clip constant the animator plays, kept in the clip's own
// chained allocator. Legacy states that play the clip sit in its state list and learn of
// changes through the clip-changed handler; animator controllers through the motion's users.

#include "Modules/Animation/AnimationClipBindingConstant.h"
#include "Modules/Animation/AnimationCurveRecords.h"
#include "Modules/Animation/AnimationEvent.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Modules/Animation/Motion.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Utilities/IntrusiveList.h"
#include "Runtime/Renderers/CompressedAnimationCurve.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <utility>
#include <vector>

class Component;

class AnimationClip : public Motion
{
public:
    using Base = Motion;
    static constexpr int32_t kClassID = 74;
    static constexpr int32_t kBaseClassID = 207;
    static constexpr const char* kClassName = "AnimationClip";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 4;

    // Animation types: played by the legacy Animation component, or by the animator.
    static constexpr int32_t kLegacy = 1;
    static constexpr int32_t kGeneric = 2;
    static constexpr int32_t kHumanoid = 3;

    // Called with the clip when it is awakened and with null when it is destroyed, together
    // with the list of legacy states playing it.
    using ClipChangedHandler = void (*)(AnimationClip* clip, IntrusiveList& states);

    using QuaternionCurves = std::vector<QuaternionCurve>;
    using Vector3Curves = std::vector<Vector3Curve>;
    using FloatCurves = std::vector<FloatCurve>;
    using PPtrCurves = std::vector<PPtrCurve>;
    using Events = std::vector<AnimationEvent>;

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    // An invalid animation type becomes legacy and the compiled data goes.
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void SetClipChangedHandler(ClipChangedHandler handler);
    static ClipChangedHandler GetClipChangedHandler();

    bool IsAnimatorMotion() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }
    // (start, stop) over every curve, object-reference key and event, computed once per
    // awakening; (0, 1) for a clip with none of them.
    std::pair<float, float> GetRange();
    bool HasEvents() const { return !m_Events.empty(); }
    // The animator's entry: every event in the interval passed over, on the scripts of the
    // target's game object; a wrapped interval (from > to) fires the tail, then the head.
    void FireAnimationEvents(Component* target, float fromTime, float toTime);
    // Null unless both the constant and its size are set.
    kinetra::ClipMuscleConstant* GetMuscleClipConstant() const;

    // One compressed curve per rotation curve, in order; logs once when a curve starts before 0.
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed);
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    Events& GetEvents() { return m_Events; }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    IntrusiveList& GetStateList() { return m_StateList; }
    kinetra::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    int32_t GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int32_t type) { m_AnimationType = type; }
    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    void SetMuscleClipSize(uint32_t size) { m_MuscleClipSize = size; }
    // A constant compiled into this clip's allocator, and the size its reading reserves.
    void SetMuscleClip(kinetra::ClipMuscleConstant* constant, uint32_t size)
    {
        m_MuscleClip = constant;
        m_MuscleClipSize = size;
    }
    // The constant as held, whatever its size says.
    kinetra::ClipMuscleConstant* GetHeldMuscleClip() const { return m_MuscleClip; }

private:
    // Drops the constant (and every block of the allocator) and the binding constant.
    void ClearCompiledData();
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    // Flattened for the same reason as the curve lists: a constant is hundreds of small fields.
    template <class TransferFunction>
    [[gnu::flatten]] void TransferMuscleClip(TransferFunction& transfer);
    // Position, scale, float and object-reference curves. A clip holds hundreds of small fields
    // per curve: a binary read goes through a local cursor, and everything a curve's read calls
    // is inlined into one loop per list.
    template <class TransferFunction>
    [[gnu::flatten]] void TransferCurveLists(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferCurveListFields(TransferFunction& transfer);

    kinetra::memory::ChainedAllocator m_Allocator{kinetra::memory::ChainedAllocator::kDefaultBlockSize};
    IntrusiveList m_StateList;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int32_t m_AnimationType = kLegacy;
    kinetra::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    float m_CachedRangeStart = 0.0f;
    float m_CachedRangeStop = 0.0f;
    AABB m_Bounds;
};
