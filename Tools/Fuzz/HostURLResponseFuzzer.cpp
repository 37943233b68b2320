// libFuzzer driver for the response side of URL loading: the header lines a server sends,
// assembled into the final response's header block, and body bytes in chunks of any size,
// grown into the body under an announced length and a maximum size that are both the
// server's or the caller's choice. The input: 8 bytes of announced length, 4 of maximum size
// (0 for none), the header lines up to an empty line, then the body, each chunk prefixed with
// its length byte.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostURLResponse.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
template <class T>
T ReadLittleEndian(const uint8_t* bytes)
{
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(bytes[i]) << (8 * i);
    return value;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    const uint64_t announced = ReadLittleEndian<uint64_t>(data);
    const uint32_t maximum = ReadLittleEndian<uint32_t>(data + 8);
    size_t position = 12;

    HostURLHeaderBlock headers;
    while (position < size)
    {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + position, '\n', size - position));
        const size_t lineEnd = end != nullptr ? static_cast<size_t>(end - data) + 1 : size;
        const size_t length = lineEnd - position;
        const bool blank = length <= 2 && (data[position] == '\n' || data[position] == '\r');
        headers.AddLine(reinterpret_cast<const char*>(data + position), length);
        position = lineEnd;
        if (blank)
            break;
    }
    // Every assembled line is "Name: value" on one line.
    const std::string& text = headers.Text();
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        const size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos || text.find(": ", lineStart) >= lineEnd || text[lineStart] == ':' ||
            text.find('\r', lineStart) < lineEnd)
            __builtin_trap();
        lineStart = lineEnd + 1;
    }

    HostURLResponseBody body(maximum == 0 ? SIZE_MAX : maximum);
    std::string expected;
    while (position < size)
    {
        const size_t chunk = std::min<size_t>(data[position], size - position - 1);
        const char* bytes = reinterpret_cast<const char*>(data + position + 1);
        if (body.Append(bytes, chunk, announced) != nullptr)
        {
            // Refused only past the maximum, and then nothing was taken.
            if (maximum == 0 || expected.size() + chunk <= maximum || body.Length() != expected.size())
                __builtin_trap();
            break;
        }
        expected.append(bytes, chunk);
        position += 1 + chunk;
    }
    if (body.Length() != expected.size() || body.Capacity() < body.Length() ||
        (body.Length() != 0 && std::memcmp(body.Data(), expected.data(), expected.size()) != 0))
        __builtin_trap();
    return 0;
}
