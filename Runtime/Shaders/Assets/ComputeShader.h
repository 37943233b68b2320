#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

// A compute program asset. No device of this system runs compute programs, so it holds no
// kernels; it exists so that data naming it loads.
class ComputeShader : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 72;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "ComputeShader";
    static constexpr bool kIsAbstract = false;

    ComputeShader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
};
