#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The parsed header of a web-file container: a "KestoWeb" (LZMA-compressed) or "KestoRaw"
// (stored) data stream behind a small big-endian header.
struct WebFileHeader
{
    uint32_t formatVersion = 0;
    std::string firstText;
    std::string secondText;
    uint32_t uninterpretedValue = 0;
    uint32_t headerSize = 0;
    // The whole container, header included; 0 before format version 2.
    uint32_t completeFileSize = 0;
    uint32_t levelsRequired = 0;
    // Per level: compressed end in the low 32 bits, uncompressed end in the high 32 bits.
    std::vector<uint64_t> levelEnds;
    bool valid = false;
    bool compressed = false;

    uint32_t GetUncompressedLevelEnd(size_t level) const { return uint32_t(levelEnds[level] >> 32); }
};

constexpr int kWebFileHeaderComplete = 0;
constexpr int kWebFileHeaderNeedsMoreBytes = 1;
constexpr int kWebFileHeaderNotAContainer = 2;

inline constexpr char kWebFileSignatureCompressed[] = "KestoWeb";
inline constexpr char kWebFileSignatureRaw[] = "KestoRaw";

// Parses the bytes received so far: kWebFileHeaderComplete, kWebFileHeaderNeedsMoreBytes or
// kWebFileHeaderNotAContainer.
int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end);

// The data stream's length in a stored container, or nothing when the header cannot describe
// one (its complete size is absent or below its header size).
bool GetRawDataLength(const WebFileHeader& header, uint32_t& length);
