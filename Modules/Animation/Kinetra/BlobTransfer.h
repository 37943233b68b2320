#pragma once
// Transfers of relocatable blob records: a transfer of the engine's framework together with the
// allocator that offset-pointer fields take new storage from. Plain fields go straight to the
// framework; records marked with kIsBlobRecord, offset pointers and offset-pointer arrays are
// handled here, so that reading places every piece of a constant in the owner's allocator.
//
// Reading an array whose elements the allocator cannot hold leaves it empty (count 0, null)
// and consumes its stored elements, so the stream stays in step and no element is written
// through a null pointer. A stored count that the bytes left cannot hold is refused before
// anything is allocated: the reader turns out of bounds and the array reads as empty.
//
// Storage is placed at the natural alignment of what it holds: 16 bytes for four-float
// vectors and the records holding them (types declare kBlobAlignment), at least 8 for records,
// the element's own alignment for arrays (1 for bytes and bools, 4 for 32-bit values).
//
// A stream in the other byte order (the transfer's swap flag) has every value and every count
// byte-swapped, read and written alike: plain records then go field by field through here, as
// the framework below takes values as they lie.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Modules/Animation/Kinetra/SwappedBytes.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace kinetra
{
template <class T>
concept BlobRecord = requires { T::kIsBlobRecord; };

template <class T>
concept OffsetPointer = requires { typename T::element_type; } && std::is_same_v<T, OffsetPtr<typename T::element_type>>;

// Blob records (Clip, ValueArrayConstant) are placed at 8 bytes at least, arrays of 32-bit
// values at 4.
constexpr size_t kBlobRecordAlignment = 8;
constexpr size_t kBlobArrayAlignment = 4;

// The alignment storage of T is placed at inside a blob.
template <class T>
constexpr size_t BlobAlignmentOf()
{
    if constexpr (requires { T::kBlobAlignment; })
        return T::kBlobAlignment > alignof(T) ? T::kBlobAlignment : alignof(T);
    else
        return alignof(T);
}

template <class T>
constexpr size_t BlobRecordAlignmentOf()
{
    return BlobAlignmentOf<T>() > kBlobRecordAlignment ? BlobAlignmentOf<T>() : kBlobRecordAlignment;
}

// The least number of stream bytes one element takes, for the check of a stored count.
template <class T>
constexpr uint64_t BlobStreamSizeOf()
{
    if constexpr (requires { T::kMinimumStreamSize; })
        return T::kMinimumStreamSize;
    else if constexpr (BlobRecord<T> || OffsetPointer<T>)
        return 1;
    else
        return SerializeTraits<T>::kMinimumStreamSize;
}

// Whether the transfer's stream is in the other byte order.
template <class TransferFunction>
bool IsSwappedStream(TransferFunction& transfer)
{
    return (transfer.GetFlags() & kTransferSwapEndian) != 0;
}

template <class T>
T* ConstructInBlob(memory::Allocator& allocator, size_t alignment = BlobRecordAlignmentOf<T>())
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
    uint32_t GetFlags() const { return m_Transfer.GetFlags(); }
    auto& GetCache() { return m_Transfer.GetCache(); }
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
        else if constexpr (kIsReading || kIsWriting)
        {
            if (IsSwappedStream(m_Transfer)) [[unlikely]]
                TransferSwapped(value, name, metaFlags);
            else
                m_Transfer.Transfer(value, name, metaFlags);
        }
        else
            m_Transfer.Transfer(value, name, metaFlags);
    }

    // A count of the stream, in its byte order.
    void ReadCount(uint32_t& count)
    {
        m_Transfer.GetCache().ReadValue(count);
        if (IsSwappedStream(m_Transfer)) [[unlikely]]
            count = SwappedBytes(count);
    }
    void WriteCount(uint32_t count)
    {
        m_Transfer.GetCache().WriteValue(IsSwappedStream(m_Transfer) ? SwappedBytes(count) : count);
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
            {
                void* storage = AllocateStorage(sizeof(T), BlobRecordAlignmentOf<T>());
                pointer.Set(storage != nullptr ? ConstructDefault<T>(storage) : nullptr);
            }
            // One transfer of the record for both cases: an inlined read then holds each record's
            // code once. The stand-in's room is only made a record when it is needed.
            static_assert(std::is_trivially_destructible_v<T>);
            alignas(T) unsigned char standIn[sizeof(T)];
            T* target = pointer.Get();
            if (target == nullptr) [[unlikely]]
                target = new (standIn) T();
            Transfer(*target, "data");
        }
    }

    // An array behind an offset pointer, its count kept beside it in the record.
    template <class T>
    void TransferArray(OffsetPtr<T>& pointer, uint32_t& count, const char* name, uint32_t metaFlags = 0,
                       uint32_t elementMetaFlags = 0)
    {
        if constexpr (kIsBuildingTypeTree)
        {
            m_Transfer.BeginField(name, "vector", &pointer, metaFlags);
            m_Transfer.BeginArray("Array", "Array", nullptr, 0);
            T element{};
            Transfer(element, "data", elementMetaFlags);
            m_Transfer.EndArray();
            m_Transfer.EndField();
        }
        else if constexpr (kIsReading)
            ReadArray(pointer, count);
        else if constexpr (kIsWriting)
            WriteArray(pointer, count);
    }

    // A bool array: the stream is aligned after the elements and again after the field.
    void TransferBoolArray(OffsetPtr<uint8_t>& pointer, uint32_t& count, const char* name)
    {
        if constexpr (kIsBuildingTypeTree)
        {
            m_Transfer.BeginField(name, "vector", &pointer, 0);
            m_Transfer.BeginArray("Array", "Array", nullptr, 0);
            bool element = false;
            m_Transfer.Transfer(element, "data");
            m_Transfer.EndArray();
            m_Transfer.Align();
            m_Transfer.EndField();
        }
        else
        {
            TransferArray(pointer, count, name);
            if constexpr (kIsReading)
            {
                // Stored bytes other than 0 and 1 still read as bools.
                uint8_t* flags = pointer.Get();
                for (uint32_t i = 0; i < count; ++i)
                    flags[i] = flags[i] != 0 ? 1 : 0;
            }
            m_Transfer.Align();
        }
        m_Transfer.Align();
    }

    // Two arrays with one count in memory, each with its own count in the stream: the count read
    // last is kept. When it is larger than the first array's, that array grows to it (new
    // elements with their defaults), so no element behind the count is missing.
    template <class T>
    void MatchSharedCount(OffsetPtr<T>& first, uint32_t firstCount, uint32_t& sharedCount)
    {
        if constexpr (kIsReading)
        {
            if (sharedCount <= firstCount)
                return;
            void* storage = AllocateStorage(static_cast<size_t>(sharedCount) * sizeof(T), BlobAlignmentOf<T>());
            if (storage == nullptr)
            {
                sharedCount = firstCount;
                return;
            }
            T* elements = static_cast<T*>(storage);
            const T* old = first.Get();
            for (uint32_t i = 0; i < sharedCount; ++i)
                ConstructDefault<T>(elements + i);
            for (uint32_t i = 0; i < firstCount; ++i)
                CopyElement(old[i], elements[i]);
            first.Set(elements);
        }
        else
            (void)first, (void)firstCount, (void)sharedCount;
    }

private:
    // A value in the other byte order: a plain value swapped on its way, a record field by field.
    template <class T>
    [[gnu::noinline]] void TransferSwapped(T& value, const char* name, uint32_t metaFlags)
    {
        if constexpr (std::is_arithmetic_v<T>)
        {
            if constexpr (kIsReading)
            {
                m_Transfer.Transfer(value, name, metaFlags);
                value = SwappedBytes(value);
            }
            else
            {
                T swapped = SwappedBytes(value);
                m_Transfer.Transfer(swapped, name, metaFlags);
            }
        }
        else
            SerializeTraits<T>::Transfer(value, *this);
    }

    // A transfer that keeps the allocator's room in locals allocates itself (LocalCursorBlobReader).
    void* AllocateStorage(size_t size, size_t alignment)
    {
        if constexpr (requires { m_Transfer.AllocateStorage(size, alignment); })
            return m_Transfer.AllocateStorage(size, alignment);
        else
            return m_Allocator.Allocate(size, alignment);
    }

    // Records get their members' creation values and nothing more: value-initialising them would
    // first clear every byte, padding included, which costs more than the record's own stores.
    template <class T>
    static T* ConstructDefault(void* storage)
    {
        if constexpr (std::is_class_v<T>)
            return new (storage) T;
        else
            return new (storage) T();
    }

    template <class T>
    static constexpr bool IsBulk()
    {
        if constexpr (BlobRecord<T> || OffsetPointer<T>)
            return false;
        else
            return SerializeTraits<T>::kIsBulkData && SerializeTraits<T>::kMinimumStreamSize == sizeof(T);
    }

    // Offset pointers are relative to their own address: a copy points at the same target.
    template <class T>
    static void CopyElement(const T& from, T& to)
    {
        if constexpr (OffsetPointer<T>)
            to.Set(const_cast<T&>(from).Get());
        else
            to = from;
    }

    template <class T>
    void ReadArray(OffsetPtr<T>& pointer, uint32_t& count)
    {
        constexpr uint64_t kStreamSize = BlobStreamSizeOf<T>();
        auto& cache = m_Transfer.GetCache();
        uint32_t stored = 0;
        ReadCount(stored);
        // Earlier storage stays in the allocator until it is reset.
        pointer.Reset();
        count = 0;
        if (stored == 0 || !cache.CanReadElements(stored, kStreamSize))
            return;
        void* storage = AllocateStorage(static_cast<size_t>(stored) * sizeof(T), BlobAlignmentOf<T>());
        if (storage == nullptr)
        {
            cache.Skip(static_cast<uint64_t>(stored) * kStreamSize);
            return;
        }
        T* elements = static_cast<T*>(storage);
        const bool bulk = IsBulk<T>() && (m_Transfer.GetFlags() & kTransferSwapEndian) == 0;
        // Plain values read as bytes need no construction first: the copy gives every byte.
        if (!bulk)
            for (uint32_t i = 0; i < stored; ++i)
                ConstructDefault<T>(elements + i);
        // Linked first: a part array's elements must not move while their parts are read.
        pointer.Set(elements);
        count = stored;
        if (bulk)
            cache.ReadDirect(elements, static_cast<uint64_t>(stored) * sizeof(T));
        else if constexpr (OffsetPointer<T>)
            ReadPartArray(elements, stored);
        else
            for (uint32_t i = 0; i < stored; ++i)
                Transfer(elements[i], "data");
    }

    // The parts of an array of part pointers, all new: when their least stream size shows they
    // can all be read from the bytes at hand, they share one allocation and plain parts are read
    // as one run of bytes. Otherwise each part is allocated as it is read, so a damaged stream
    // keeps the parts read before its end.
    template <class Part>
    void ReadPartArray(OffsetPtr<Part>* pointers, uint32_t count)
    {
        constexpr size_t kAlignment = BlobRecordAlignmentOf<Part>();
        constexpr size_t kStride = (sizeof(Part) + kAlignment - 1) & ~(kAlignment - 1);
        auto& cache = m_Transfer.GetCache();
        Part* parts = nullptr;
        if (static_cast<uint64_t>(count) * BlobStreamSizeOf<Part>() <= cache.GetBytesLeftInBlock())
            parts = static_cast<Part*>(AllocateStorage(static_cast<size_t>(count) * kStride, kAlignment));
        uint8_t* bytes = reinterpret_cast<uint8_t*>(parts);
        if constexpr (IsBulk<Part>() && kStride == sizeof(Part))
        {
            if (parts != nullptr && (m_Transfer.GetFlags() & kTransferSwapEndian) == 0)
            {
                for (uint32_t i = 0; i < count; ++i)
                    pointers[i].Set(parts + i);
                cache.ReadDirect(parts, static_cast<uint64_t>(count) * sizeof(Part));
                return;
            }
        }
        // A pointer still null gets its part allocated on its own by the pointer's transfer.
        for (uint32_t i = 0; i < count; ++i)
        {
            if (parts != nullptr)
                pointers[i].Set(ConstructDefault<Part>(bytes + i * kStride));
            Transfer(pointers[i], "data");
        }
    }

    template <class T>
    void WriteArray(OffsetPtr<T>& pointer, uint32_t count)
    {
        T* elements = pointer.Get();
        uint32_t written = elements != nullptr ? count : 0;
        WriteCount(written);
        if (IsBulk<T>() && (m_Transfer.GetFlags() & kTransferSwapEndian) == 0)
            m_Transfer.GetCache().WriteBytes(elements, static_cast<uint64_t>(written) * sizeof(T));
        else
            for (uint32_t i = 0; i < written; ++i)
                Transfer(elements[i], "data");
    }

    TransferFunction& m_Transfer;
    memory::Allocator& m_Allocator;
};
} // namespace kinetra
