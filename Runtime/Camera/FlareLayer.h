#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Marks a camera that sees lens flares: while enabled its camera has a brightness per flare in
// the flare manager, and draws the flares after its scene.
class FlareLayer : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 124;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "FlareLayer";
    static constexpr bool kIsAbstract = false;

    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
};
