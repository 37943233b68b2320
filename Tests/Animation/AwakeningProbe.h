#pragma once
// A behaviour of test builds only with two float fields the legacy sampler can write in place,
// which counts how often it is awakened to take over written values. It takes class ID 7, which
// no engine class uses; the test environment registers it before the registry computes its
// derivations.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class AwakeningProbe : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 7;
    static constexpr int32_t kBaseClassID = Behaviour::kClassID;
    static constexpr const char* kClassName = "AwakeningProbe";
    static constexpr bool kIsAbstract = false;

    AwakeningProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }

    void Awaken(AwakeMode mode) override
    {
        Behaviour::Awaken(mode);
        if (mode == AwakeMode::ManagerFromCode)
            ++m_Awakenings;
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
    int m_Awakenings = 0;
};
