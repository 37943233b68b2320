#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The uncompressed data stream of a container held in memory, in blocks of kWebFileBlockSize:
// stream offset x lies in block x / kWebFileBlockSize. A block not yet written may be null.
constexpr uint32_t kWebFileBlockSize = 102400;
using WebFileBlocks = std::vector<std::unique_ptr<uint8_t[]>>;

// One inner file of a container: bytes [start, end) of the uncompressed data stream.
struct WebFileEntry
{
    std::string name;
    uint32_t end = 0;
    // The stream's blocks holding the bytes, or null when they are not kept in memory.
    const WebFileBlocks* blocks = nullptr;
    uint32_t start = 0;
};
