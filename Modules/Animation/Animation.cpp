#include "Modules/Animation/Animation.h"

#include "Modules/Animation/LegacyAnimationManager.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr const char* kAnimationFile = "Modules/Animation/Animation.cpp";
constexpr float kInstantFadeLength = 0.001f;
constexpr float kSampleWeightThreshold = 0.0001f;
constexpr const char* kQueuedCloneSuffix = " - Queued Clone";

Animation::SampleObserver g_SampleObserver = nullptr;

double CurrentTime()
{
    TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

AnimationClip* ResolveClip(PPtr<AnimationClip> clip)
{
    Object* object = clip;
    if (object == nullptr || !IsDerivedFrom(object->GetClassID(), AnimationClip::kClassID))
        return nullptr;
    return static_cast<AnimationClip*>(object);
}

void ReportNotAttached(const AnimationState& state, int32_t instanceID)
{
    const std::string message = FormatString(
        "The animation state %s could not be played because it is not attached to the animation component!\nYou "
        "have to provide an animation state that is attached to the same animation component.",
        state.GetName().c_str());
    ReportLogMessage(message.c_str(), 0, kAnimationFile, __LINE__, kLogModeError, instanceID);
}
} // namespace

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_ManagerNode.owner = this;
}

Animation::~Animation()
{
    UntrackRenderers();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_PlayQueue.clear();
    m_ManagerNode.Unlink();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Animation)

void Animation::RegisterClassCallbacks()
{
    ClassRegistration<Animation>::RegisterClassCallbacks(&Animation::InitializeClass, nullptr, &Animation::CleanupClass);
}

void Animation::InitializeClass()
{
    AnimationState::InitializeClass();
    CreateLegacyAnimationManager();
    RegisterRenamedFieldsOfClass(kClassName);
}

void Animation::CleanupClass()
{
    AnimationState::CleanupClass();
    DestroyLegacyAnimationManager();
}

void Animation::SetSampleObserver(SampleObserver observer)
{
    g_SampleObserver = observer;
}

bool Animation::IsGameObjectActiveInHierarchy()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Animation::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    UntrackRenderers();
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        RegisterRenderers();
    constexpr int32_t kPlayingAwakeModes = 0xd;
    if (m_PlayAutomatically && (static_cast<int32_t>(mode) & kPlayingAwakeModes) != 0 && IsGameObjectActiveInHierarchy())
        PlayDefaultClip(kStopAll);
}

void Animation::AddToManager()
{
    m_ManagerNode.Unlink();
    LegacyAnimationManager* manager = GetLegacyAnimationManager();
    if (manager == nullptr || !GetEnabled() || !(m_Visible || m_CullingType == kCullAlwaysAnimate) ||
        !IsGameObjectActiveInHierarchy() || m_States.empty())
        return;
    (m_AnimatePhysics ? manager->GetPhysicsList() : manager->GetNormalList()).PushBack(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.Unlink();
}

void Animation::Deactivate(int32_t operation)
{
    Base::Deactivate(operation);
    if (operation == 1)
        return;
    StopAll();
    m_DirtyBits |= kDirtyBindings;
}

void Animation::BuildStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double now = CurrentTime();
    for (PPtr<AnimationClip> reference : m_Animations)
    {
        AnimationClip* clip = ResolveClip(reference);
        if (clip == nullptr)
            continue;
        if (clip->GetAnimationType() != AnimationClip::kLegacy)
        {
            const std::string message =
                FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                             clip->GetName().c_str(), GetName().c_str());
            ReportLogMessage(message.c_str(), 0, kAnimationFile, __LINE__, kLogModeWarning, clip->GetInstanceID());
            continue;
        }
        auto* state = new AnimationState();
        const int32_t wrapMode = clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode;
        state->Init(clip->GetName(), clip, wrapMode, false, now);
        m_States.push_back(state);
    }
    if (m_CullingType == kCullBasedOnRenderers)
        RegisterRenderers();
    m_DirtyBits |= kDirtyBindings;
    AddToManager();
}

AnimationState* Animation::FindStateByClip(AnimationClip* clip)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

AnimationState* Animation::FindStateByName(const std::string& name)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

bool Animation::IsPlaying(const std::string& name)
{
    BuildStates();
    for (const AnimationState* state : m_States)
        if (state->IsEnabled() && (state->GetName() == name || state->GetParentName() == name))
            return true;
    return false;
}

bool Animation::IsPlaying()
{
    BuildStates();
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* state) { return state->IsEnabled(); });
}

void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    state.SetEnabled(true);
    state.FadeTo(targetWeight, fadeLength, false);
    state.SetFadeLength(fadeLength);
}

void Animation::Stop(const std::string& name)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name || state->GetParentName() == name)
            state->Stop();
}

void Animation::SyncLayer(int32_t layer)
{
    if (std::find(m_SyncLayers.begin(), m_SyncLayers.end(), layer) == m_SyncLayers.end())
        m_SyncLayers.push_back(layer);
}

bool Animation::PlayDefaultClip(int32_t mode)
{
    AnimationClip* clip = ResolveClip(m_Animation);
    if (clip == nullptr)
        return false;
    if (AnimationState* state = FindStateByClip(clip))
    {
        Play(*state, mode);
        return true;
    }
    ReportLogMessage("Default clip could not be found in attached animations list.", 0, kAnimationFile, __LINE__,
                     kLogModeLog, GetInstanceID());
    return false;
}

void Animation::Play(AnimationState& state, int32_t mode)
{
    if (mode == kPlayQueued)
        QueueCrossFade(state, false, kStopSameLayer, 0.0f);
    else
        CrossFade(state, mode, true, 0.0f);
}

void Animation::CrossFade(AnimationState& target, int32_t mode, bool cleanQueue, float fadeLength)
{
    const bool instant = fadeLength <= kInstantFadeLength;
    const bool allLayers = (mode & kStopAll) != 0;
    const bool attached = std::find(m_States.begin(), m_States.end(), &target) != m_States.end();
    // A foreign state changes nothing of this component's states.
    if (attached)
    {
        for (AnimationState* state : m_States)
        {
            if (!allLayers && state->GetLayer() != target.GetLayer())
                continue;
            if (state == &target)
            {
                target.SetEnabled(true);
                if (instant)
                    target.SetWeightImmediate(1.0f, false);
                else
                    target.FadeTo(1.0f, fadeLength, false);
                target.SetFadeLength(fadeLength);
            }
            else if (instant)
            {
                state->Stop();
                state->SetWeight(0.0f);
            }
            else
                state->FadeTo(0.0f, fadeLength, true);
        }
    }
    if (cleanQueue)
    {
        auto dropped = [&](const QueuedPlay& entry) {
            if (!allLayers && entry.state->GetLayer() != target.GetLayer())
                return false;
            entry.state->Stop();
            entry.state->SetFlag(AnimationState::kToBeDestroyed | AnimationState::kDestroyWhenStopped, true);
            return true;
        };
        m_PlayQueue.erase(std::remove_if(m_PlayQueue.begin(), m_PlayQueue.end(), dropped), m_PlayQueue.end());
    }
    if (!attached)
        ReportNotAttached(target, GetInstanceID());
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, bool playNow, int32_t mode, float fadeLength)
{
    AnimationState* clone = CloneState(&state);
    if (clone == nullptr)
    {
        ReportNotAttached(state, GetInstanceID());
        return nullptr;
    }
    clone->SetFlag(AnimationState::kDestroyWhenStopped, true);
    if (playNow)
        CrossFade(*clone, mode, true, fadeLength);
    else
        m_PlayQueue.push_back({mode, fadeLength, clone});
    return clone;
}

AnimationState* Animation::CloneState(AnimationState* state)
{
    BuildStates();
    if (state == nullptr || std::find(m_States.begin(), m_States.end(), state) == m_States.end())
        return nullptr;
    auto* clone = new AnimationState();
    clone->Init(state->GetName() + kQueuedCloneSuffix, state->GetClip(), state->GetWrapMode(), true, CurrentTime());
    clone->SetParentName(state->GetName());
    clone->SetLayer(state->GetLayer());
    clone->ShareCurveTable(*state);
    clone->SetDirtyBits(0);
    m_States.push_back(clone);
    m_DirtyBits |= kDirtySort;
    return clone;
}

void Animation::StopAll()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // Clones still waiting stay behind as stopped states.
    m_PlayQueue.clear();
}

void Animation::DestroyState(AnimationState* state)
{
    m_PlayQueue.erase(std::remove_if(m_PlayQueue.begin(), m_PlayQueue.end(),
                                     [state](const QueuedPlay& entry) { return entry.state == state; }),
                      m_PlayQueue.end());
    m_States.erase(std::find(m_States.begin(), m_States.end(), state));
    delete state;
    m_DirtyBits |= kDirtySort;
}

float Animation::GetRemainingTime(bool allLayers, int32_t layer) const
{
    float remaining = 0.0f;
    bool any = false;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer))
            continue;
        const int32_t wrap = state->GetWrapMode();
        const float left = wrap == AnimationState::kWrapDefault || wrap == AnimationState::kWrapOnce
                               ? static_cast<float>(state->GetRangeStop() - state->GetTime())
                               : std::numeric_limits<float>::infinity();
        remaining = any ? std::max(remaining, left) : left;
        any = true;
    }
    return remaining;
}

bool Animation::UpdateQueue()
{
    bool requested = false;
    bool knowAll = false;
    float all = 0.0f;
    bool knowLayer = false;
    int32_t knownLayer = 0;
    float layerRemaining = 0.0f;
    for (size_t i = 0; i < m_PlayQueue.size();)
    {
        const QueuedPlay entry = m_PlayQueue[i];
        float remaining;
        if (entry.playMode == kStopAll)
        {
            if (!knowAll)
                all = GetRemainingTime(true, 0);
            knowAll = true;
            remaining = all;
        }
        else
        {
            const int32_t layer = entry.state->GetLayer();
            if (!knowLayer || layer != knownLayer)
                layerRemaining = GetRemainingTime(false, layer);
            knowLayer = true;
            knownLayer = layer;
            remaining = layerRemaining;
        }
        if (remaining > entry.fadeLength)
        {
            ++i;
            continue;
        }
        m_PlayQueue.erase(m_PlayQueue.begin() + static_cast<std::ptrdiff_t>(i));
        CrossFade(*entry.state, entry.playMode, false, entry.fadeLength);
        requested = true;
        knowAll = knowLayer = false;
    }
    return requested;
}

void Animation::SyncLayerTime(int32_t layer)
{
    float weightSum = 0.0f;
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    for (const AnimationState* state : m_States)
    {
        const float stop = state->GetRangeStop();
        if (!state->IsEnabled() || state->GetLayer() != layer || stop == 0.0f)
            continue;
        const float weight = std::max(state->GetWeight(), 0.0f);
        weightSum += weight;
        speedSum += weight * state->GetSpeed() / stop;
        timeSum += weight * static_cast<float>(state->GetTime()) / stop;
    }
    if (weightSum <= kSampleWeightThreshold)
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float stop = state->GetRangeStop();
        state->SetEffectiveSpeed(speedSum / weightSum * stop);
        state->SetTime(timeSum / weightSum * stop);
    }
}

void Animation::Update(double globalTime)
{
    for (int32_t layer : m_SyncLayers)
        SyncLayerTime(layer);
    bool sample = false;
    m_StoppedThisUpdate.clear();
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && state->UpdateTime(this, globalTime) && !state->HasFlag(AnimationState::kToBeDestroyed))
            m_StoppedThisUpdate.push_back(state);
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kSampleWeightThreshold)
            sample = true;
        m_DirtyBits |= state->GetDirtyBits();
        state->SetDirtyBits(0);
        if (state->HasFlag(AnimationState::kToBeDestroyed))
        {
            m_StoppedThisUpdate.erase(std::remove(m_StoppedThisUpdate.begin(), m_StoppedThisUpdate.end(), state),
                                      m_StoppedThisUpdate.end());
            DestroyState(state);
            continue;
        }
        ++i;
    }
    if (UpdateQueue())
        sample = true;
    for (AnimationState* state : m_StoppedThisUpdate)
        state->BeginFinalSample();
    if (!sample && m_StoppedThisUpdate.empty())
        return;
    Sample();
    for (AnimationState* state : m_StoppedThisUpdate)
        state->EndFinalSample();
    m_StoppedThisUpdate.clear();
}

void Animation::Sample()
{
    ++m_SampleRequests;
    SampleStates();
    if (g_SampleObserver != nullptr)
        g_SampleObserver(*this);
}

void Animation::RendererEventCallback(void* userData, Object* sender, int32_t event)
{
    static_cast<Animation*>(userData)->OnRendererEvent(sender, event);
}

void Animation::UntrackRenderers()
{
    for (Renderer* renderer : m_TrackedRenderers)
        renderer->RemoveEventCallback(&RendererEventCallback, this);
    m_TrackedRenderers.clear();
}

void Animation::RegisterRenderers()
{
    UntrackRenderers();
    if (GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
            CollectRenderers(*transform);
    RecomputeVisibility();
}

void Animation::CollectRenderers(Transform& transform)
{
    if (GameObject* gameObject = transform.GetGameObject())
    {
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentAtIndex(i);
            if (component != nullptr && IsDerivedFrom(component->GetClassID(), Renderer::kClassID))
            {
                auto* renderer = static_cast<Renderer*>(component);
                m_TrackedRenderers.push_back(renderer);
                renderer->AddEventCallback(&RendererEventCallback, this);
                break;
            }
        }
    }
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.ChildAt(i))
            CollectRenderers(*child);
}

void Animation::OnRendererEvent(Object* renderer, int32_t event)
{
    switch (static_cast<ObjectEventCode>(event))
    {
    case ObjectEventCode::BecameVisible:
        SetVisible(true);
        break;
    case ObjectEventCode::BecameInvisible:
        RecomputeVisibility();
        break;
    case ObjectEventCode::WillDelete:
    {
        auto found = std::find(m_TrackedRenderers.begin(), m_TrackedRenderers.end(), renderer);
        if (found != m_TrackedRenderers.end())
        {
            *found = m_TrackedRenderers.back();
            m_TrackedRenderers.pop_back();
        }
        RecomputeVisibility();
        break;
    }
    default:
        break;
    }
}

void Animation::RecomputeVisibility()
{
    bool visible = false;
    for (const Renderer* renderer : m_TrackedRenderers)
        visible = visible || renderer->GetVisibleFlag();
    SetVisible(visible);
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool wasInList = IsInManagerList();
    AddToManager();
    // Coming into view: up to date before it is drawn.
    if (IsInManagerList() && !wasInList)
        Update(CurrentTime());
}
