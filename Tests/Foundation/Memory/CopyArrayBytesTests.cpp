#include "Runtime/Foundation/Memory/CopyArrayBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Every size class of the copy (library short copy, the mid-size moves with and without a last
// overlapping move, library copy from the limit on) at source and destination offsets that cross
// vector boundaries: all bytes arrive and nothing around the destination is written.
TEST(CopyArrayBytes, CopiesExactlyTheRangeAtEverySizeAndOffset)
{
    const size_t sizes[] = {0, 1, 31, 32, 511, 512, 513, 543, 544, 640, 1600, 1601, 4095, 4096, 4097, 9000};
    const size_t offsets[][2] = {{0, 0}, {1, 0}, {0, 7}, {4, 12}, {31, 33}};
    constexpr size_t kGuard = 64;
    constexpr uint8_t kUntouched = 0xA5;
    for (size_t size : sizes)
        for (const auto& offset : offsets)
        {
            std::vector<uint8_t> source(size + 64);
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = static_cast<uint8_t>(i * 131 + size);
            std::vector<uint8_t> destination(size + 64 + 2 * kGuard, kUntouched);
            uint8_t* at = destination.data() + kGuard + offset[1];
            CopyArrayBytes(at, source.data() + offset[0], size);
            for (size_t i = 0; i < destination.size(); ++i)
            {
                const uint8_t* byte = destination.data() + i;
                const bool inside = byte >= at && byte < at + size;
                const uint8_t expected = inside ? source[offset[0] + (byte - at)] : kUntouched;
                ASSERT_EQ(destination[i], expected) << "size " << size << ", offsets " << offset[0] << "/" << offset[1]
                                                    << ", byte " << i;
            }
        }
}
} // namespace
