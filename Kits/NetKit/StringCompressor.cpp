#include "Kits/NetKit/StringCompressor.h"

#include "Kits/NetKit/BitStream.h"

#include <cstring>

void StringCompressor::EncodeString(const char* input, uint32_t maxCharacters, BitStream& output, uint8_t)
{
    size_t length = input != nullptr ? std::strlen(input) : 0;
    if (maxCharacters > 0 && length > maxCharacters - 1)
        length = maxCharacters - 1;
    if (length > 0xFFFF)
        length = 0xFFFF;
    output.Write(static_cast<uint16_t>(length));
    output.WriteBytes(input, length);
}

bool StringCompressor::DecodeString(char* output, uint32_t maxCharacters, BitStream& input, uint8_t language)
{
    if (maxCharacters == 0)
        return false;
    output[0] = '\0';
    uint16_t length = 0;
    const uint32_t start = input.GetReadOffset();
    if (language != 0 || !input.Read(length) || input.GetNumberOfUnreadBits() / 8 < length)
    {
        input.SetReadOffset(start);
        return false;
    }
    const uint32_t kept = length < maxCharacters - 1 ? length : maxCharacters - 1;
    input.ReadBytes(output, kept);
    input.IgnoreBytes(length - kept);
    output[kept] = '\0';
    return true;
}
