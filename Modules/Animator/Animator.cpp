#include "Modules/Animator/Animator.h"

#include "Modules/Animator/AvatarRootSearch.h"
#include "Modules/Animator/KinetraAnimation.h"
#include "Modules/Animator/Kinetra/AvatarSteps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Renderer.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace
{
void OnAnimatorAssetModified(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

void OnAnimatorTransformChanged(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<Animator*>(receiver)->TransformChanged(payload.value.intValue);
}

void OnAnimatorDidAddComponent(Object* receiver, int32_t, const MessagePayload& payload)
{
    const auto* added = static_cast<const Object*>(payload.value.pointer);
    if (added != nullptr && IsDerivedFrom(added->GetClassID(), Renderer::kClassID))
        static_cast<Animator*>(receiver)->CollectRenderers();
}
} // namespace

Animator::Animator(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Animator::~Animator()
{
    ClearBindings();
    ClearRendererList();
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Animator)

void Animator::RegisterClassCallbacks()
{
    ClassRegistration<Animator>::RegisterClassCallbacks(&Animator::InitializeClass, nullptr, &Animator::CleanupClass);
}

void Animator::InitializeClass()
{
    CreateAnimatorManager();
    InstallKinetraAnimation();
    // Programs that register the classes without the engine's start have no message tables.
    if (GetMessageHandlerTable() == nullptr)
        return;
    for (const MessageDefinition* message : {&kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidModifyAvatar})
        RegisterMessageHandler(kClassID, *message, &OnAnimatorAssetModified, message->parameterKind);
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnAnimatorTransformChanged, kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &OnAnimatorDidAddComponent, kOnDidAddComponent.parameterKind);
}

void Animator::CleanupClass()
{
    DestroyAnimatorManager();
    RemoveKinetraAnimation();
}

void Animator::Reset()
{
    Base::Reset();
    m_CullingMode = 0;
    m_UpdateMode = kUpdateNormal;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

bool Animator::IsGameObjectActiveInHierarchy()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

Transform* Animator::GetOwnTransform()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Animator::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    // An update mode changed since the animator was listed moves it to the other list.
    const bool physics = m_UpdateMode == kUpdateAnimatePhysics;
    const bool normal = m_UpdateMode == kUpdateNormal || m_UpdateMode == kUpdateUnscaledTime;
    const bool inItsList = (physics && m_PhysicsListIndex != -1) || (normal && m_NormalListIndex != -1);
    if (!inItsList)
        RemoveFromManager();
    BindAvatarAndController();
    CollectRenderers();
    UpdateManagerState();
}

void Animator::Deactivate(int32_t operation)
{
    Base::Deactivate(operation);
    ClearBindings();
    ClearRendererList();
}

void Animator::AddToManager()
{
    AnimatorManager* manager = GetAnimatorManager();
    if (manager == nullptr || !GetEnabled() || m_Controller.IsNull() || !IsGameObjectActiveInHierarchy())
        return;
    manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

void Animator::UpdateManagerState()
{
    const bool should = !m_Controller.IsNull() && IsAddedToManager();
    if (should && !IsListed())
        AddToManager();
    else if (!should && IsListed())
        RemoveFromManager();
}

bool Animator::IsBound()
{
    if (m_Runtime == nullptr)
        BindAvatarAndController();
    return m_Runtime != nullptr;
}

void Animator::BindAvatarAndController()
{
    Transform* own = GetOwnTransform();
    if (own == nullptr || !IsGameObjectActiveInHierarchy())
        return;
    ClearBindings();

    if (Avatar* avatar = ResolveObjectOfClass(m_Avatar))
    {
        m_AvatarConstant = avatar->GetAvatarConstant();
        avatar->GetUserList().LinkNode(m_AvatarNode);
    }
    if (m_AvatarConstant == nullptr)
    {
        // Without an avatar the animator still plays generic values: no skeleton, no human.
        m_DefaultAvatar = kinetra::CreateAvatarConstant(m_Allocator);
        m_AvatarConstant = m_DefaultAvatar;
        if (m_AvatarConstant == nullptr)
            return;
    }
    m_AvatarRoot = &FindAvatarRootOrSelf(m_AvatarConstant, *own, m_HasTransformHierarchy);
    m_SkeletonBindings = m_HasTransformHierarchy ? BindSkeletonTransforms(*m_AvatarRoot, *m_AvatarConstant, m_Allocator)
                                                 : BindExposedTransforms(*m_AvatarRoot, *m_AvatarConstant, m_Allocator);

    RuntimeAnimatorController* controller = ResolveObjectOfClass(m_Controller);
    if (controller == nullptr)
        return;
    controller->GetUserList().LinkNode(m_ControllerNode);
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    const ControllerClipBindings* clipBindings = controller->GetClipBindingSet();
    if (constant == nullptr || clipBindings == nullptr)
        return;
    m_ValueBindings =
        m_HasTransformHierarchy
            ? BindAnimatorValues(*clipBindings, *m_AvatarRoot, *m_AvatarConstant, *constant,
                                 m_AllowConstantClipSamplingOptimization, m_Allocator)
            : BindAnimatorValuesOptimized(*clipBindings, *m_AvatarRoot, *m_AvatarConstant, *constant,
                                          m_AllowConstantClipSamplingOptimization, m_Allocator);
    if (m_ValueBindings == nullptr)
        return;
    m_Runtime = kinetra::CreateAnimatorRuntime(m_ValueBindings->avatarBinding, m_HasTransformHierarchy, m_Allocator);
    if (m_Runtime != nullptr)
        ReadRootTransform();
}

void Animator::ClearBindings()
{
    // Skinned meshes drop their bone mapping.
    InvokeEventCallbacks(static_cast<int32_t>(ObjectEventCode::AnimatorWillReleaseBinding));
    kinetra::DestroyAnimatorRuntime(m_Runtime, m_Allocator);
    m_Runtime = nullptr;
    if (m_ValueBindings != nullptr)
        UnregisterAnimatorBindingCallbacks(*m_ValueBindings);
    DestroyAnimatorValueBindings(m_ValueBindings, m_Allocator);
    m_ValueBindings = nullptr;
    if (m_SkeletonBindings != nullptr)
        UnregisterSkeletonBindingCallbacks(*m_SkeletonBindings);
    DestroySkeletonTransformBinding(m_SkeletonBindings, m_Allocator);
    m_SkeletonBindings = nullptr;
    if (m_DefaultAvatar != nullptr)
    {
        m_DefaultAvatar->~AvatarConstant();
        m_Allocator.Deallocate(m_DefaultAvatar);
        m_DefaultAvatar = nullptr;
    }
    m_AvatarConstant = nullptr;
    m_AvatarRoot = nullptr;
    m_AvatarNode.Unlink();
    m_ControllerNode.Unlink();
}

void Animator::ReadRootTransform()
{
    Transform* own = GetOwnTransform();
    if (own == nullptr || m_Runtime == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    own->GetPositionAndRotation(position, rotation);
    const Vector3f scale = own->GetLossyWorldScale();
    kinetra::xform& root = m_Runtime->memory->m_AvatarX;
    root.t = {position.x, position.y, position.z, 0.0f};
    root.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    root.s = {scale.x, scale.y, scale.z, 1.0f};
}

uint32_t Animator::StringToHash(const char* name)
{
    return name == nullptr ? 0 : StringToHash(name, std::strlen(name));
}

uint32_t Animator::StringToHash(const char* name, size_t length)
{
    if (name == nullptr || length == 0)
        return 0;
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(length)));
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController()
{
    return ResolveObjectOfClass(m_Controller);
}

void Animator::Play(uint32_t stateNameHash, int32_t layer, float normalizedTime)
{
    GotoState(layer, stateNameHash, normalizedTime, 0.0f, 0.0f);
}

AnimatorParameterStatus Animator::SetParameterBool(uint32_t id, bool value)
{
    if (!IsBound())
        return AnimatorParameterStatus::NotBound;
    const kinetra::EvaluationBindings& bindings = m_ValueBindings->avatarBinding;
    const kinetra::ValueArrayConstant* parameters = bindings.controller->m_Values.Get();
    const uint32_t index = kinetra::FindValueIndex(parameters, id);
    if (index == kinetra::kNoIndex)
        return AnimatorParameterStatus::NoParameter;
    const int32_t* curveMap = bindings.animationSet->m_ParameterMap.Get();
    if (curveMap != nullptr && curveMap[index] != -1)
        return AnimatorParameterStatus::ControlledByCurve;
    const kinetra::ValueConstant& parameter = parameters->m_ValueArray.Get()[index];
    if (parameter.m_Type != kinetra::kBoolType && parameter.m_Type != kinetra::kTriggerType)
        return AnimatorParameterStatus::TypeMismatch;
    kinetra::ValueArray* values = m_Runtime->memory->m_ControllerMemory.Get()->m_Values.Get();
    if (values == nullptr || parameter.m_Index >= values->m_BoolCount)
        return AnimatorParameterStatus::NoParameter;
    values->m_BoolValues.Get()[parameter.m_Index] = value ? 1 : 0;
    return AnimatorParameterStatus::Done;
}

int32_t Animator::FindStateInLayers(uint32_t stateID) const
{
    const kinetra::ControllerConstant& controller = *m_ValueBindings->avatarBinding.controller;
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        const kinetra::LayerConstant& layer = *controller.m_LayerArray.Get()[i].Get();
        if (layer.m_StateMachineMotionSetIndex != 0 || layer.m_StateMachineIndex >= controller.m_StateMachineCount)
            continue;
        const kinetra::StateMachineConstant& machine = *controller.m_StateMachineArray.Get()[layer.m_StateMachineIndex].Get();
        if (kinetra::FindStateIndex(machine, stateID) != -1)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool Animator::IsValidLayerIndex(int32_t layer)
{
    if (!IsBound())
        return false;
    if (layer < 0 || static_cast<uint32_t>(layer) >= m_ValueBindings->avatarBinding.controller->m_LayerCount)
    {
        ReportLogMessage("Invalid Layer Index", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    return true;
}

void Animator::GotoState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                         float transitionTime)
{
    if (!IsBound())
        return;
    const kinetra::ControllerConstant& controller = *m_ValueBindings->avatarBinding.controller;
    if (layer == -1)
    {
        layer = stateID == 0 ? 0 : FindStateInLayers(stateID);
        if (layer == -1)
            ReportLogMessage("Animator.GotoState: State could not be found", 0, __FILE__, __LINE__, kLogModeError,
                             GetInstanceID());
    }
    if (!IsValidLayerIndex(layer))
        return;
    const kinetra::LayerConstant& layerConstant = *controller.m_LayerArray.Get()[layer].Get();
    if (layerConstant.m_StateMachineIndex == kinetra::kNoIndex)
        return;
    if (layerConstant.m_StateMachineIndex >= controller.m_StateMachineCount)
    {
        ReportLogMessage("Animator.GotoState: Cannot find statemachine", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return;
    }
    if (layerConstant.m_StateMachineMotionSetIndex != 0)
    {
        ReportLogMessage("Calling Animator.GotoState on Synchronize layer", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return;
    }
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        AnimatorStateInfo current;
        if (GetAnimatorStateInfo(layer, true, current) && (current.nameHash == stateID || current.pathHash == stateID))
            return;
        normalizedTime = 0.0f;
    }
    kinetra::ControllerMemory& memory = *m_Runtime->memory->m_ControllerMemory.Get();
    memory.m_StateMachineMemory.Get()[layerConstant.m_StateMachineIndex].Get()->m_ActiveGotoState = true;
    kinetra::GotoStateRequest& request = m_Runtime->input->m_GotoStateRequests[layer];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}

bool Animator::GetAnimatorStateInfo(int32_t layer, bool current, AnimatorStateInfo& info)
{
    if (!IsValidLayerIndex(layer))
        return false;
    const kinetra::ControllerConstant& controller = *m_ValueBindings->avatarBinding.controller;
    const kinetra::LayerConstant& layerConstant = *controller.m_LayerArray.Get()[layer].Get();
    if (layerConstant.m_StateMachineIndex >= controller.m_StateMachineCount)
        return false;
    const kinetra::StateMachineConstant& machine = *controller.m_StateMachineArray.Get()[layerConstant.m_StateMachineIndex].Get();
    const kinetra::StateMachineMemory& memory =
        *m_Runtime->memory->m_ControllerMemory.Get()->m_StateMachineMemory.Get()[layerConstant.m_StateMachineIndex].Get();
    if (!current && !memory.m_InTransition)
        return false;
    const uint32_t index = current ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
    if (index >= machine.m_StateConstantCount)
        return false;
    const kinetra::StateConstant& state = *machine.m_StateConstantArray.Get()[index].Get();
    info.nameHash = state.m_NameID;
    info.pathHash = state.m_PathID;
    info.normalizedTime = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    info.length = current ? memory.m_CurrentStateDuration : memory.m_NextStateDuration;
    info.tagHash = state.m_TagID;
    info.loop = state.m_Loop;
    return true;
}

void Animator::TransformChanged(int32_t mask)
{
    Transform* own = GetOwnTransform();
    if (m_Runtime == nullptr || own == nullptr)
        return;
    kinetra::xform& root = m_Runtime->memory->m_AvatarX;
    if ((mask & 1) != 0)
    {
        const Vector3f position = own->GetPosition();
        root.t = {position.x, position.y, position.z, 0.0f};
    }
    if ((mask & 2) != 0)
    {
        const Quaternionf rotation = own->GetRotation();
        root.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    if ((mask & 8) != 0)
    {
        const Vector3f scale = own->GetLossyWorldScale();
        root.s = {scale.x, scale.y, scale.z, 1.0f};
    }
}

void Animator::ClearRendererList()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEventCallback(&Animator::OnRendererEvent, this);
    m_Renderers.ResizeUninitialized(0);
}

void Animator::CollectRenderers()
{
    if (!IsGameObjectActiveInHierarchy())
        return;
    ClearRendererList();
    if (m_CullingMode != kCullBasedOnRenderers)
    {
        m_Visible = true;
        return;
    }
    // Depth first through the game object and everything below it, the first renderer of each.
    Transform* own = GetOwnTransform();
    DynamicArray<Transform*> pending(kMemTempAlloc);
    if (own != nullptr)
        pending.push_back(own);
    while (!pending.empty())
    {
        Transform* transform = pending[pending.size() - 1];
        pending.ResizeUninitialized(pending.size() - 1);
        GameObject* gameObject = transform->GetGameObject();
        for (size_t i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentAtIndex(i);
            if (component != nullptr && IsDerivedFrom(component->GetClassID(), Renderer::kClassID))
            {
                auto* renderer = static_cast<Renderer*>(component);
                m_Renderers.push_back(renderer);
                renderer->AddEventCallback(&Animator::OnRendererEvent, this);
                break;
            }
        }
        for (size_t i = transform->GetChildCount(); i-- > 0;)
            pending.push_back(transform->ChildAt(i));
    }
    if (m_Renderers.empty())
        m_Visible = false;
}

bool Animator::AnyRendererVisible() const
{
    for (const Renderer* renderer : m_Renderers)
        if (renderer->GetVisibleFlag())
            return true;
    return false;
}

void Animator::OnRendererEvent(void* userData, Object* sender, int32_t eventCode)
{
    auto& animator = *static_cast<Animator*>(userData);
    switch (static_cast<ObjectEventCode>(eventCode))
    {
    case ObjectEventCode::BecameVisible:
        animator.SetVisible(true);
        break;
    case ObjectEventCode::BecameInvisible:
        animator.SetVisible(animator.AnyRendererVisible());
        break;
    case ObjectEventCode::WillDelete:
        for (size_t i = 0; i < animator.m_Renderers.size(); ++i)
        {
            if (animator.m_Renderers[i] != sender)
                continue;
            animator.m_Renderers[i] = animator.m_Renderers[animator.m_Renderers.size() - 1];
            animator.m_Renderers.ResizeUninitialized(animator.m_Renderers.size() - 1);
            break;
        }
        animator.SetVisible(animator.AnyRendererVisible());
        break;
    default:
        break;
    }
}

void Animator::SetVisible(bool visible)
{
    const bool becameVisible = visible && !m_Visible;
    m_Visible = visible;
    if (!becameVisible || !IsPlayMode() || !IsListed())
        return;
    const TimeManager* time = GetTimeManagerIfExists();
    if (time == nullptr || time->GetDeltaTime() == 0.0f || !IsBound())
        return;
    // Shown in the frame it became visible: its current pose now, evaluated first when it never was.
    kinetra::AvatarMemory& memory = *m_Runtime->memory;
    const bool firstEval = memory.m_FirstEval;
    memory.m_FirstEval = true;
    memory.m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAnimatorList(&self, 1, firstEval, true, time->GetDeltaTime(), 0.0f);
}
