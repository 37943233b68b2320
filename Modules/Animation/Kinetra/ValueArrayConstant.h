#pragma once
// The description of an animation value set: one ValueConstant per value (its ID, type and
// index), behind an offset pointer in a blob.

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"

#include <cstdint>

namespace kinetra
{
struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};
static_assert(sizeof(ValueConstant) == 16);

struct ValueArrayConstant
{
    static constexpr bool kIsBlobRecord = true;
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(m_ValueArray, m_Count, "m_ValueArray");
    }
};

// Count records with the default value, null for count 0 or when the allocator gives nothing.
ValueConstant* AllocateValueConstants(memory::Allocator& allocator, uint32_t count, size_t alignment);
} // namespace kinetra
