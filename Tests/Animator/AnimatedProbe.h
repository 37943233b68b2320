#pragma once
// A behaviour of test builds only with animatable fields, which counts how often the animator's
// write-back awakens it. It also stands in for an animator as a user of controllers and avatars:
// it links into their user lists and, told of a change, drops what it took from them. It takes
// class ID 7, which no engine class uses; the test environment registers it before the registry
// computes its derivations.
#include "Modules/Animation/ObjectLinkList.h"
#include "Modules/Animator/AnimatorBoundValues.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class AnimatedProbe : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 7;
    static constexpr int32_t kBaseClassID = Behaviour::kClassID;
    static constexpr const char* kClassName = "AnimatedProbe";
    static constexpr bool kIsAbstract = false;

    AnimatedProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }

    void Awaken(AwakeMode mode) override
    {
        if (mode == kAwakeAnimatedPropertiesChanged)
            ++m_AnimatedAwakenings;
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_Speed, "m_Speed");
    }
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override { TransferObjectTypeTree(*this, builder); }

    static void InitializeClass()
    {
        RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &OnControllerModified,
                               kOnDidModifyAnimatorController.parameterKind);
        RegisterMessageHandler(kClassID, kOnDidModifyAvatar, &OnAvatarModified, kOnDidModifyAvatar.parameterKind);
        RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &OnRootMotion, kOnAnimatorMoveBuiltin.parameterKind);
        RegisterMessageHandler(kClassID, kOnAnimatorIK, &OnAnimatorIK, kOnAnimatorIK.parameterKind);
    }

    // Takes the controller's constant and bindings, as an animator binding it would.
    void BindController(RuntimeAnimatorController& controller)
    {
        controller.GetUserList().LinkNode(m_ControllerNode);
        m_Constant = controller.GetControllerConstant();
        m_ClipBindings = controller.GetClipBindingSet();
    }
    void UseAvatar(Avatar& avatar)
    {
        avatar.GetUserList().LinkNode(m_AvatarNode);
        m_Avatar = &avatar;
    }
    bool IsBound() const { return m_Constant != nullptr; }

    struct Heard
    {
        AnimatedProbe* probe;
        // The avatar still held its constant.
        bool constantAlive;
    };
    static inline std::vector<Heard> s_AvatarMessages;

    // Root motion heard, and whether the probe takes it (as a body would) or leaves it.
    static inline std::vector<AnimatorRootMotionRecord> s_RootMotion;
    // The layers of the IK passes heard, in order.
    static inline std::vector<int32_t> s_IKLayers;
    bool m_TakesRootMotion = false;

    float m_Level = 0.0f;
    float m_Speed = 0.0f;
    int m_AnimatedAwakenings = 0;
    int m_ControllerChanges = 0;
    ObjectLinkNode m_ControllerNode{this};
    ObjectLinkNode m_AvatarNode{this};
    const kinetra::ControllerConstant* m_Constant = nullptr;
    ControllerClipBindings* m_ClipBindings = nullptr;
    Avatar* m_Avatar = nullptr;

private:
    static void OnControllerModified(Object* receiver, int32_t, const MessagePayload&)
    {
        auto* probe = static_cast<AnimatedProbe*>(receiver);
        ++probe->m_ControllerChanges;
        probe->m_Constant = nullptr;
        probe->m_ClipBindings = nullptr;
    }
    static void OnAvatarModified(Object* receiver, int32_t, const MessagePayload&)
    {
        auto* probe = static_cast<AnimatedProbe*>(receiver);
        s_AvatarMessages.push_back({probe, probe->m_Avatar != nullptr && probe->m_Avatar->GetAvatarConstant() != nullptr});
    }
    static void OnAnimatorIK(Object*, int32_t, const MessagePayload& payload)
    {
        s_IKLayers.push_back(payload.value.intValue);
    }
    static void OnRootMotion(Object* receiver, int32_t, const MessagePayload& payload)
    {
        auto& record = *static_cast<AnimatorRootMotionRecord*>(payload.value.pointer);
        s_RootMotion.push_back(record);
        record.handled = record.handled || static_cast<AnimatedProbe*>(receiver)->m_TakesRootMotion;
    }
};
