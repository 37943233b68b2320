#pragma once
// A fixed-capacity array inside a blob record ("staticvector"): the stream holds a count and
// that many elements, and the engine always writes the whole capacity. A stored count above
// the capacity fills the capacity and skips the rest, so the stream stays in step.

#include "Modules/Animation/Kinetra/SwappedBytes.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstddef>
#include <cstdint>

namespace kinetra
{
template <class T, size_t N>
struct StaticArray
{
    static constexpr size_t kCapacity = N;
    T m_Data[N];

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + N; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + N; }
    static constexpr size_t size() { return N; }
};
} // namespace kinetra

template <class T, size_t N>
struct SerializeTraits<kinetra::StaticArray<T, N>>
{
    using Array = kinetra::StaticArray<T, N>;
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "staticvector"; }
    static const void* GetValueAddress(const Array& data) { return &data; }

    template <class TransferFunction>
    static void Transfer(Array& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsBuildingTypeTree)
        {
            transfer.BeginArray("Array", "Array", nullptr, 0);
            T element{};
            transfer.Transfer(element, "data");
            transfer.EndArray();
        }
        else if constexpr (TransferFunction::kIsReading)
        {
            static_assert(SerializeTraits<T>::kIsBulkData, "skipping surplus elements needs a fixed stream size");
            uint32_t count = 0;
            transfer.GetCache().ReadValue(count);
            if ((transfer.GetFlags() & kTransferSwapEndian) != 0)
                count = kinetra::SwappedBytes(count);
            // A count the bytes left cannot hold is refused whole: the reader turns out of
            // bounds and the entries keep what they held.
            if (!transfer.GetCache().CanReadElements(count, SerializeTraits<T>::kMinimumStreamSize))
                return;
            const uint32_t kept = count < N ? count : static_cast<uint32_t>(N);
            // The count check above found every kept element inside the window: plain elements
            // are their stream bytes, so they are read as one run.
            if (SerializeTraits<T>::kMinimumStreamSize == sizeof(T) && (transfer.GetFlags() & kTransferSwapEndian) == 0)
                transfer.GetCache().ReadDirect(data.m_Data, static_cast<uint64_t>(kept) * sizeof(T));
            else
                for (uint32_t i = 0; i < kept; ++i)
                    transfer.Transfer(data.m_Data[i], "data");
            if (count > N)
                transfer.GetCache().Skip(static_cast<uint64_t>(count - N) * SerializeTraits<T>::kMinimumStreamSize);
        }
        else if constexpr (TransferFunction::kIsWriting)
        {
            uint32_t count = static_cast<uint32_t>(N);
            transfer.GetCache().WriteValue((transfer.GetFlags() & kTransferSwapEndian) != 0 ? kinetra::SwappedBytes(count) : count);
            for (T& element : data.m_Data)
                transfer.Transfer(element, "data");
        }
    }
};
