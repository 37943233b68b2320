#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <cstdint>

int ConvertUTF16ToUTF8(const char16_t* units, int count, char* output, int* byteCount)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(output);
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80)
            out[written++] = static_cast<unsigned char>(c);
        else if (c < 0x800)
        {
            out[written++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            out[written++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out[written++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            out[written++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            out[written++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        else
        {
            out[written++] = static_cast<unsigned char>(0xF0 | (c >> 18));
            out[written++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            out[written++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            out[written++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    if (byteCount != nullptr)
        *byteCount = written;
    return written;
}

int ConvertUTF8ToUTF16(const char* bytes, int count, char16_t* output)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    int written = 0;
    int i = 0;
    while (i < count)
    {
        const unsigned char lead = in[i];
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0 && i + length <= count;
        for (int k = 1; valid && k < length; ++k)
        {
            valid = (in[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (in[i + k] & 0x3F);
        }
        // Overlong forms and values beyond the Unicode range are refused too.
        if (valid && ((length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF))))
            valid = false;
        if (!valid)
        {
            output[written++] = 0xFFFD;
            ++i;
            continue;
        }
        if (c >= 0x10000)
        {
            c -= 0x10000;
            output[written++] = static_cast<char16_t>(0xD800 + (c >> 10));
            output[written++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        else
            output[written++] = static_cast<char16_t>(c);
        i += length;
    }
    return written;
}
