#include "Kits/ClassLibrary/System/IO/MemoryStream.h"

#include "Kits/Lintra/LintraHeap.h"

#include <algorithm>
#include <cstring>

namespace System::IO
{
// clang-format off
LINTRA_CLASS(MemoryStream, lintra::kCorlibName, "System.IO", "MemoryStream", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(_buffer, lintra::kFieldPrivate)
    LINTRA_FIELD(_length, lintra::kFieldPrivate)
    LINTRA_FIELD(_position, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

namespace
{
// The class library's smallest growth step.
constexpr int64_t kSmallestCapacity = 256;
constexpr int64_t kLargestCapacity = INT32_MAX;
} // namespace

MemoryStream* MemoryStream::New(int32_t capacity)
{
    if (capacity < 0)
        RaiseArgumentOutOfRange("capacity", "Non-negative number required.");
    auto* stream = lintra::New<MemoryStream>(&lintra::ClassStorage<MemoryStream>());
    stream->_buffer = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), capacity);
    return stream;
}

void MemoryStream::EnsureCapacity(int64_t needed)
{
    if (needed > kLargestCapacity)
        lintra::RaiseNew<System::ArgumentException>("Stream was too long.");
    const int64_t capacity = get_Capacity();
    if (needed <= capacity)
        return;
    const int64_t grown = std::min(kLargestCapacity, std::max({needed, capacity * 2, kSmallestCapacity}));
    auto* buffer = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), grown);
    if (_length > 0)
        std::memcpy(buffer->Elements(), _buffer->Elements(), static_cast<size_t>(_length));
    _buffer = buffer;
}

void MemoryStream::Write(lintra::ArrayOf<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        RaiseArgumentNull("buffer");
    if (offset < 0 || count < 0)
        RaiseArgumentOutOfRange(offset < 0 ? "offset" : "count", "Non-negative number required.");
    if (buffer->Length() - offset < count)
        lintra::RaiseNew<System::ArgumentException>(
            "Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection.");
    WriteBytes(buffer->Elements() + offset, count);
}

void MemoryStream::WriteBytes(const uint8_t* data, int32_t count)
{
    if (count <= 0)
        return;
    EnsureCapacity(static_cast<int64_t>(_position) + count);
    std::memmove(_buffer->Elements() + _position, data, static_cast<size_t>(count));
    _position += count;
    _length = std::max(_length, _position);
}

void MemoryStream::WriteByte(uint8_t value)
{
    WriteBytes(&value, 1);
}

lintra::ArrayOf<uint8_t>* MemoryStream::ToArray()
{
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), _length);
    if (_length > 0)
        std::memcpy(bytes->Elements(), _buffer->Elements(), static_cast<size_t>(_length));
    return bytes;
}
} // namespace System::IO
