#pragma once
// The legacy animation component: a default clip and a list of legacy clips, one state per clip,
// the default clip played on waking, cross-fades and a play queue, advanced by the legacy
// animation manager, optionally only while a renderer below it is visible.

#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/AnimationState.h"
#include "Modules/Animation/LegacyCurveBinder.h"
#include "Runtime/Foundation/Utilities/IntrusiveList.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class Animation;
class CurveBindingSet;
struct CurveBindingKey;
class Renderer;

// The component's link in one of the legacy animation manager's lists.
struct AnimationManagerNode : IntrusiveListNode
{
    Animation* owner = nullptr;
};

class Animation : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 111;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Animation";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 3;

    // Play modes.
    static constexpr int32_t kStopSameLayer = 0;
    static constexpr int32_t kPlayQueued = 1;
    static constexpr int32_t kStopAll = 4;
    // Culling types.
    static constexpr int32_t kCullAlwaysAnimate = 0;
    static constexpr int32_t kCullBasedOnRenderers = 1;
    // Dirty bits.
    static constexpr uint32_t kDirtyBindings = 1;
    static constexpr uint32_t kDirtySort = 2;

    using States = std::vector<AnimationState*>;
    // Told of every sampling pass after it wrote its values (tests watch the passes with it).
    using SampleObserver = void (*)(Animation& animation);
    // The fast path blends at most this many states, one bit each in a binding's mask.
    static constexpr int32_t kMaxActiveStates = 32;

    struct QueuedPlay
    {
        int32_t playMode;
        float fadeLength;
        AnimationState* state;
    };

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    bool PlayDefaultClip(int32_t mode);
    void Play(AnimationState& state, int32_t mode);
    void CrossFade(AnimationState& target, int32_t mode, bool cleanQueue, float fadeLength);
    AnimationState* QueueCrossFade(AnimationState& state, bool playNow, int32_t mode, float fadeLength);
    AnimationState* CloneState(AnimationState* state);
    void StopAll();
    AnimationState* FindStateByClip(AnimationClip* clip);

    // What scripts ask by a state's name (the states are built first).
    // The first state of that name, or null.
    AnimationState* FindStateByName(const std::string& name);
    // Whether a state of that name, or a queued clone of one, plays.
    bool IsPlaying(const std::string& name);
    // Whether any state plays.
    bool IsPlaying();
    // Fades the state to the weight while the others play on.
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    // Stops the states of that name and their queued clones.
    void Stop(const std::string& name);
    // The states of the layer play in step from the next update.
    void SyncLayer(int32_t layer);
    void BuildStates();
    // One update, from the legacy animation manager.
    void Update(double globalTime);

    void RegisterRenderers();
    void CollectRenderers(Transform& transform);
    void RecomputeVisibility();
    void SetVisible(bool visible);
    void OnRendererEvent(Object* renderer, int32_t event);

    // One sampling pass: the states' curves at their wrapped times, weighed by layer, written
    // to the bound targets; the changed transforms are told.
    void Sample();
    static void SetSampleObserver(SampleObserver observer);
    uint64_t GetSampleRequestCount() const { return m_SampleRequests; }

    // The steps of a pass (AnimationSampling.cpp).
    void ValidateBoundTargets();
    void RebuildBindings();
    void CollectCurveBindings(CurveBindingSet& bindingSet, AnimationClip& clip);
    void BindStateCurve(AnimationState& state, const CurveBindingSet& bindingSet, void* curve,
                        const CurveBindingKey& key, uint32_t expectedKind);
    void SortStates();
    // False when more states are active than the fast path holds.
    bool BuildActiveStates();
    void BlendActiveStates();
    void BlendActiveStatesSharingAllBindings();
    void BlendAllStates();
    void BlendAdditiveStates();
    void SendTransformChanges();

    const std::vector<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int32_t GetTransformChangeBits() const { return m_TransformChangeBits; }
    int32_t GetActiveStateCount() const { return m_ActiveStateCount; }

    const States& GetStates() const { return m_States; }
    const std::vector<QueuedPlay>& GetPlayQueue() const { return m_PlayQueue; }
    AnimationManagerNode& GetManagerNode() { return m_ManagerNode; }
    bool IsInManagerList() const { return m_ManagerNode.IsLinked(); }
    uint32_t GetDirtyBits() const { return m_DirtyBits; }
    void ClearDirtyBits() { m_DirtyBits = 0; }
    bool IsVisible() const { return m_Visible; }
    const std::vector<Renderer*>& GetTrackedRenderers() const { return m_TrackedRenderers; }

    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics) { m_AnimatePhysics = animatePhysics; }
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type) { m_CullingType = type; }
    PPtr<AnimationClip> GetClip() const { return m_Animation; }
    void SetClip(PPtr<AnimationClip> clip) { m_Animation = clip; }
    const std::vector<PPtr<AnimationClip>>& GetClips() const { return m_Animations; }
    void SetClips(std::vector<PPtr<AnimationClip>> clips) { m_Animations = std::move(clips); }
    std::vector<int32_t>& GetSyncLayers() { return m_SyncLayers; }

private:
    // The behaviour's per-frame update is not this component's: the legacy manager calls
    // Update(globalTime).
    using Behaviour::Update;
    static void RendererEventCallback(void* userData, Object* sender, int32_t event);
    void UntrackRenderers();
    void DestroyState(AnimationState* state);
    // Starts the queued plays whose time has come; whether any started.
    bool UpdateQueue();
    // The largest remaining time of the enabled states (all, or of one layer); 0 when none.
    float GetRemainingTime(bool allLayers, int32_t layer) const;
    void SyncLayerTime(int32_t layer);
    bool IsGameObjectActiveInHierarchy();
    // The pass of Sample (AnimationSampling.cpp).
    void SampleStates();

    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int32_t m_CullingType = kCullAlwaysAnimate;
    std::vector<Renderer*> m_TrackedRenderers;
    States m_States;
    uint32_t m_DirtyBits = 0;
    AnimationManagerNode m_ManagerNode;
    std::vector<int32_t> m_SyncLayers;
    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    std::vector<QueuedPlay> m_PlayQueue;
    // Scratch of one update, kept so updates do not allocate.
    std::vector<AnimationState*> m_StoppedThisUpdate;
    uint64_t m_SampleRequests = 0;
    // One record per distinct binding of the states' clips; each state's curve table has a slot
    // for each.
    std::vector<LegacyBoundCurve> m_BoundCurves;
    std::vector<Transform*> m_AnimatedTransforms;
    int32_t m_TransformChangeBits = 0;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    // Every bound record is animated by all active states or by none.
    bool m_ActiveStatesShareAllBindings = false;
    // The registry's detach count when the bound targets were last found alive.
    uint64_t m_ValidatedDetachCount = ~uint64_t{0};
};

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    constexpr int32_t kHideInEditor = 2048;
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Animation, "m_Animation", kHideInEditor);
    transfer.Transfer(m_Animations, "m_Animations", kHideInEditor);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kHideInEditor);
        transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        transfer.Align();
        transfer.Transfer(m_CullingType, "m_CullingType");
        // The two renderer-based culling types of older data are the one kept.
        if constexpr (TransferFunction::kIsReading)
            if (m_CullingType == 2 || m_CullingType == 3)
                m_CullingType = kCullBasedOnRenderers;
    }
}
