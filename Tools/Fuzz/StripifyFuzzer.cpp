// libFuzzer driver for the triangle-strip builder: the input's bytes are 16-bit indices, three to
// a triangle. A refused list leaves an empty strip; an accepted one holds only the list's indices,
// the 16-bit entry builds the same strip, and when no triangle repeats an index the strip decodes
// to exactly the list's triangles with their winding.
#include "Tools/Fuzz/FuzzEngineStart.h"

#include "Modules/Terrain/TriangleStripBuilder.h"
#include "Runtime/Renderers/TriangleStrip.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
using Triangle = std::array<uint32_t, 3>;

Triangle Turned(Triangle t)
{
    while (t[0] > t[1] || t[0] > t[2])
        t = {t[1], t[2], t[0]};
    return t;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint16_t> narrow;
    for (size_t i = 0; i + 1 < size; i += 2)
        narrow.push_back(uint16_t(data[i] | (data[i + 1] << 8)));
    const std::vector<uint32_t> indices(narrow.begin(), narrow.end());
    DynamicArray<uint32_t> strip(kMemTempAlloc);
    const bool built = Stripify(indices.data(), uint32_t(indices.size()), strip);
    if (!built)
    {
        if (!strip.empty())
            __builtin_trap();
        return 0;
    }
    if (strip.size() < 3)
        __builtin_trap();
    for (uint32_t index : strip)
        if (std::find(indices.begin(), indices.end(), index) == indices.end())
            __builtin_trap();

    TriangleStripBuilder builder(kMemTempAlloc);
    StripResult result;
    if (!builder.Init(narrow.data(), uint32_t(narrow.size() / 3)) || !builder.Compute(result) || result.stripCount != 1 ||
        !std::equal(strip.begin(), strip.end(), result.indices, result.indices + result.lengths[0]))
        __builtin_trap();

    std::vector<Triangle> listed;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Triangle t = {indices[i], indices[i + 1], indices[i + 2]};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
            return 0;
        listed.push_back(Turned(t));
    }
    const std::vector<uint16_t> strip16(strip.begin(), strip.end());
    std::vector<int32_t> decodedIndices;
    AppendStripAsTriangles(strip16.data(), uint32_t(strip16.size()), decodedIndices);
    std::vector<Triangle> decoded;
    for (size_t i = 0; i + 2 < decodedIndices.size(); i += 3)
        decoded.push_back(Turned({uint32_t(decodedIndices[i]), uint32_t(decodedIndices[i + 1]), uint32_t(decodedIndices[i + 2])}));
    std::sort(listed.begin(), listed.end());
    std::sort(decoded.begin(), decoded.end());
    if (listed != decoded)
        __builtin_trap();
    return 0;
}
