#pragma once
// Constants made by the shared builder, and streams written by hand for the layout rules.
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Appends little-endian values to a stream written by hand.
struct StreamBytes
{
    template <class T>
    StreamBytes& Put(T value)
    {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    StreamBytes& Pad(size_t count)
    {
        bytes.insert(bytes.end(), count, uint8_t(0));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
{
    return std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(begin), bytes.begin() + static_cast<ptrdiff_t>(end));
}
