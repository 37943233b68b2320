#pragma once
// Transfers of relocatable blob records: a transfer of the engine's framework together with the
// allocator that offset-pointer fields take new storage from. Plain fields go straight to the
// framework; records marked with kIsBlobRecord, offset pointers and offset-pointer arrays are
// handled here, so that reading places every piece of a constant in the owner's allocator.
//
// Reading an array whose elements the allocator cannot hold leaves it empty (count 0, null)
// and consumes its stored elements, so the stream stays in step and no element is written
// through a null pointer.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <new>

namespace kinetra
{
template <class T>
concept BlobRecord = requires { T::kIsBlobRecord; };

// Blob records (Clip, ValueArrayConstant) are placed at 8 bytes, array storage at 4.
constexpr size_t kBlobRecordAlignment = 8;
constexpr size_t kBlobArrayAlignment = 4;

template <class T>
T* ConstructInBlob(memory::Allocator& allocator, size_t alignment = kBlobRecordAlignment)
{
    void* storage = allocator.Allocate(sizeof(T), alignment);
    return storage != nullptr ? new (storage) T() : nullptr;
}

template <class TransferFunction>
class BlobTransfer
{
public:
    static constexpr bool kIsReading = TransferFunction::kIsReading;
    static constexpr bool kIsWriting = TransferFunction::kIsWriting;
    static constexpr bool kIsRemapping = TransferFunction::kIsRemapping;
    static constexpr bool kIsBuildingTypeTree = TransferFunction::kIsBuildingTypeTree;

    BlobTransfer(TransferFunction& transfer, memory::Allocator& allocator) : m_Transfer(transfer), m_Allocator(allocator)
    {
    }

    TransferFunction& GetTransfer() { return m_Transfer; }
    memory::Allocator& GetAllocator() { return m_Allocator; }
    void SetVersion(int32_t version) { m_Transfer.SetVersion(version); }
    void Align() { m_Transfer.Align(); }

    template <class T>
    void Transfer(T& value, const char* name, uint32_t metaFlags = 0)
    {
        if constexpr (BlobRecord<T>)
        {
            if constexpr (kIsBuildingTypeTree)
            {
                m_Transfer.BeginField(name, T::GetTypeString(), &value, metaFlags);
                value.Transfer(*this);
                m_Transfer.EndField();
            }
            else
                value.Transfer(*this);
        }
        else
            m_Transfer.Transfer(value, name, metaFlags);
    }

    // A null pointer first gets a default target from the allocator; when the allocator gives
    // nothing, a default stand-in is transferred so the stream is consumed or filled all the same.
    template <class T>
    void Transfer(OffsetPtr<T>& pointer, const char* name, uint32_t metaFlags = 0)
    {
        if constexpr (kIsBuildingTypeTree)
        {
            m_Transfer.BeginField(name, "OffsetPtr", &pointer, metaFlags);
            T target{};
            Transfer(target, "data");
            m_Transfer.EndField();
        }
        else if constexpr (kIsReading || kIsWriting)
        {
            if (pointer.IsNull())
                pointer.Set(ConstructInBlob<T>(m_Allocator));
            if (T* target = pointer.Get())
                Transfer(*target, "data");
            else
            {
                T standIn{};
                Transfer(standIn, "data");
            }
        }
    }

    // An array behind an offset pointer, its count kept beside it in the record.
    template <class T>
    void TransferArray(OffsetPtr<T>& pointer, uint32_t& count, const char* name, uint32_t metaFlags = 0)
    {
        if constexpr (kIsBuildingTypeTree)
        {
            m_Transfer.BeginField(name, "vector", &pointer, metaFlags);
            m_Transfer.BeginArray("Array", "Array", nullptr, 0);
            T element{};
            m_Transfer.Transfer(element, "data");
            m_Transfer.EndArray();
            m_Transfer.EndField();
        }
        else if constexpr (kIsReading)
            ReadArray(pointer, count);
        else if constexpr (kIsWriting)
            WriteArray(pointer, count);
    }

private:
    template <class T>
    static constexpr bool IsBulk()
    {
        return SerializeTraits<T>::kIsBulkData && SerializeTraits<T>::kMinimumStreamSize == sizeof(T);
    }

    template <class T>
    void ReadArray(OffsetPtr<T>& pointer, uint32_t& count)
    {
        constexpr uint64_t kStreamSize = SerializeTraits<T>::kMinimumStreamSize;
        auto& cache = m_Transfer.GetCache();
        uint32_t stored = 0;
        cache.ReadValue(stored);
        // Earlier storage stays in the allocator until it is reset.
        pointer.Reset();
        count = 0;
        if (stored == 0 || !cache.CanReadElements(stored, kStreamSize))
            return;
        void* storage = m_Allocator.Allocate(static_cast<size_t>(stored) * sizeof(T), kBlobArrayAlignment);
        if (storage == nullptr)
        {
            cache.Skip(static_cast<uint64_t>(stored) * kStreamSize);
            return;
        }
        T* elements = static_cast<T*>(storage);
        for (uint32_t i = 0; i < stored; ++i)
            new (elements + i) T();
        if (IsBulk<T>() && (m_Transfer.GetFlags() & kTransferSwapEndian) == 0)
            cache.ReadDirect(elements, static_cast<uint64_t>(stored) * sizeof(T));
        else
            for (uint32_t i = 0; i < stored; ++i)
                m_Transfer.Transfer(elements[i], "data");
        pointer.Set(elements);
        count = stored;
    }

    template <class T>
    void WriteArray(OffsetPtr<T>& pointer, uint32_t count)
    {
        T* elements = pointer.Get();
        uint32_t written = elements != nullptr ? count : 0;
        m_Transfer.GetCache().WriteValue(written);
        if (IsBulk<T>() && (m_Transfer.GetFlags() & kTransferSwapEndian) == 0)
            m_Transfer.GetCache().WriteBytes(elements, static_cast<uint64_t>(written) * sizeof(T));
        else
            for (uint32_t i = 0; i < written; ++i)
                m_Transfer.Transfer(elements[i], "data");
    }

    TransferFunction& m_Transfer;
    memory::Allocator& m_Allocator;
};
} // namespace kinetra
