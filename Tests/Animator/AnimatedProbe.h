#pragma once
// A behaviour of test builds only with animatable fields, which counts how often the animator's
// write-back awakens it. It takes class ID 7, which no engine class uses; the test environment
// registers it before the registry computes its derivations.
#include "Modules/Animator/AnimatorBoundValues.h"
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

    float m_Level = 0.0f;
    float m_Speed = 0.0f;
    int m_AnimatedAwakenings = 0;
};
