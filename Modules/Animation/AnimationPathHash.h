#pragma once
// The name hashes of the animation system: zlib's CRC-32 of a name, and of transform paths and
// field paths built one name at a time. A running state is the CRC register before the final
// inversion, so the state of a path can be extended by a child's name without hashing the path
// again.

#include <cstdint>
#include <string_view>

// The running state of the empty path (the animated root itself).
constexpr uint32_t kPathHashRootState = 0xFFFFFFFFu;

// Makes sure the 256-entry table every hash reads is built; start-up calls it before the
// binding cache exists, so no hash builds it lazily on another thread.
const void* BuildCrc32Table();
// The state extended by the bytes.
uint32_t AppendCrc32(uint32_t state, std::string_view bytes);
// The state extended by the separator (unless the state is the root's) and the name.
uint32_t AppendNameHash(uint32_t state, char separator, std::string_view name);
// A child transform's state: '/' between names, none directly below the root.
inline uint32_t AppendPathHash(uint32_t state, std::string_view name)
{
    return AppendNameHash(state, '/', name);
}
// The hash of a state: 0 for the root's.
inline uint32_t FinishPathHash(uint32_t state)
{
    return ~state;
}
// zlib's crc32 of the text.
inline uint32_t ComputeCrc32(std::string_view text)
{
    return FinishPathHash(AppendCrc32(kPathHashRootState, text));
}
