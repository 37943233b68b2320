#pragma once

#include "Kits/NetKit/BitStream.h"

#include <string>

// A stream's bits as text, top bit of each byte first ("0101..."), for comparing wire forms.
inline std::string BitsOf(const BitStream& stream)
{
    std::string text;
    for (uint32_t i = 0; i < stream.GetNumberOfBitsUsed(); ++i)
        text += (stream.GetData()[i >> 3] >> (7 - (i & 7))) & 1 ? '1' : '0';
    return text;
}
