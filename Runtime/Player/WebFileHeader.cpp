#include "Runtime/Player/WebFileHeader.h"

#include <cstring>

namespace
{
// A cursor that never passes end; every read says whether the bytes were there.
struct BigEndianCursor
{
    const uint8_t* position;
    const uint8_t* end;

    size_t Remaining() const { return size_t(end - position); }

    bool ReadU32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = uint32_t(position[0]) << 24 | uint32_t(position[1]) << 16 | uint32_t(position[2]) << 8 |
                uint32_t(position[3]);
        position += 4;
        return true;
    }

    bool ReadString(std::string& text)
    {
        const void* zero = std::memchr(position, 0, Remaining());
        if (zero == nullptr)
            return false;
        const uint8_t* stop = static_cast<const uint8_t*>(zero);
        text.assign(reinterpret_cast<const char*>(position), size_t(stop - position));
        position = stop + 1;
        return true;
    }
};
} // namespace

int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.valid = false;
    if (begin == nullptr || end <= begin)
        return kWebFileHeaderNeedsMoreBytes;
    BigEndianCursor cursor{begin, end};
    std::string signature;
    if (!cursor.ReadString(signature))
        return kWebFileHeaderNeedsMoreBytes;
    if (signature != kWebFileSignatureCompressed && signature != kWebFileSignatureRaw)
        return kWebFileHeaderNotAContainer;
    header.compressed = signature == kWebFileSignatureCompressed;

    if (!cursor.ReadU32(header.formatVersion) || !cursor.ReadString(header.firstText) ||
        !cursor.ReadString(header.secondText) || !cursor.ReadU32(header.uninterpretedValue) ||
        !cursor.ReadU32(header.headerSize))
        return kWebFileHeaderNeedsMoreBytes;
    const uint64_t available = uint64_t(end - begin);
    if (header.headerSize > available)
        return kWebFileHeaderNeedsMoreBytes;

    uint32_t levelCount = 0;
    if (!cursor.ReadU32(header.levelsRequired) || !cursor.ReadU32(levelCount))
        return kWebFileHeaderNeedsMoreBytes;
    if (header.levelsRequired > levelCount)
        return kWebFileHeaderNotAContainer;
    // The table is sized only once its bytes are known to fit: a count read from outside data
    // must not decide an allocation. Bytes that cannot lie within the header never come.
    const uint64_t tableBytes = uint64_t(levelCount) * 8;
    const uint64_t headerEndOffset = uint64_t(cursor.position - begin) + tableBytes;
    if (headerEndOffset > header.headerSize)
        return kWebFileHeaderNotAContainer;
    if (tableBytes > cursor.Remaining())
        return kWebFileHeaderNeedsMoreBytes;
    header.levelEnds.assign(levelCount, 0);
    for (uint64_t& level : header.levelEnds)
    {
        uint32_t compressedEnd = 0;
        uint32_t uncompressedEnd = 0;
        cursor.ReadU32(compressedEnd);
        cursor.ReadU32(uncompressedEnd);
        level = uint64_t(uncompressedEnd) << 32 | compressedEnd;
    }

    header.completeFileSize = 0;
    if (header.formatVersion >= 2 && !cursor.ReadU32(header.completeFileSize))
        return kWebFileHeaderNeedsMoreBytes;
    uint32_t skipped = 0;
    if (header.formatVersion >= 3 && !cursor.ReadU32(skipped))
        return kWebFileHeaderNeedsMoreBytes;
    header.valid = true;
    return kWebFileHeaderComplete;
}

bool GetRawDataLength(const WebFileHeader& header, uint32_t& length)
{
    if (header.completeFileSize < header.headerSize || header.formatVersion < 2)
        return false;
    length = header.completeFileSize - header.headerSize;
    return true;
}
