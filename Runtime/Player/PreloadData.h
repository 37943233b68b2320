#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

// The assets a level needs before its own objects are read: object 1 of the level's
// shared-assets file.
class PreloadData : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 150;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "PreloadData";
    static constexpr bool kIsAbstract = false;

    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    // The unloading of unused assets keeps preload lists apart from other assets.
    bool FirstClassQuery() const override { return true; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    std::vector<PPtr<Object>> m_Assets;
};

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}
