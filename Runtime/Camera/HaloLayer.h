#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A camera component kept for the data that carries it: halos are drawn by every camera whether
// it has one or not.
class HaloLayer : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 125;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "HaloLayer";
    static constexpr bool kIsAbstract = false;

    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
};
