#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>

// System.IO.MemoryStream: a growable byte stream in a managed array, written at its position
// (always the end here: nothing seeks). The array at least doubles when full.
namespace System::IO
{
struct MemoryStream : Object
{
    LINTRA_OBJECT(MemoryStream, Object)
    lintra::ArrayOf<uint8_t>* _buffer;
    int32_t _length;
    int32_t _position;

    // capacity < 0 raises System.ArgumentOutOfRangeException.
    static MemoryStream* New(int32_t capacity = 0);
    int64_t get_Length() const { return _length; }
    int64_t get_Position() const { return _position; }
    int32_t get_Capacity() const { return _buffer != nullptr ? _buffer->Length() : 0; }
    // A null buffer raises System.ArgumentNullException; a range outside it
    // System.ArgumentOutOfRangeException or System.ArgumentException.
    void Write(lintra::ArrayOf<uint8_t>* buffer, int32_t offset, int32_t count);
    void WriteByte(uint8_t value);
    // Plain memory, for translated code that writes fixed texts.
    void WriteBytes(const uint8_t* data, int32_t count);
    // A new array of the written bytes.
    lintra::ArrayOf<uint8_t>* ToArray();

private:
    void EnsureCapacity(int64_t needed);
};
} // namespace System::IO
