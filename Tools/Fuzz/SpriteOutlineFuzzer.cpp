// libFuzzer driver for sprite outline generation over arbitrary alpha regions: a 10-byte header
// (width and height up to 48, alpha tolerance, hole flag, signed extrusion, mode, detail as a
// float), then the alpha of each pixel, row 0 first (missing pixels are clear). Tracing,
// simplification and tessellation end without a crash, and every point of an outer path lies
// inside the region pushed out by at most two pixels.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/SpriteOutline.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kLargestSide = 48;
constexpr size_t kHeaderBytes = 10;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const int width = data[0] % (kLargestSide + 1);
    const int height = data[1] % (kLargestSide + 1);
    const int tolerance = data[2];
    const uint32_t holes = data[3];
    const int extrusion = static_cast<int8_t>(data[4]) % 40;
    const int mode = data[5] % 3;
    float detail = 0.0f;
    std::memcpy(&detail, data + 6, sizeof(detail));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < static_cast<size_t>(width) * height && kHeaderBytes + i < size; ++i)
        pixels[i * 4 + 3] = data[kHeaderBytes + i];

    SpriteOutline outline;
    outline.Generate(pixels.data(), width, height, tolerance, holes, std::abs(extrusion), mode,
                     std::isfinite(detail) ? detail : -1.0f, 1.0f);
    for (size_t i = 0; i < outline.GetPathCount(); ++i)
    {
        // Outer paths are clipped to their bounds after simplification; holes are not, and a
        // hole's conservative removal may push its points across the outer path.
        if (outline.GetOutlinePath(i).GetKind() == OutlinePath::kHole)
            continue;
        for (const Vector2f& point : outline.GetPath(i))
        {
            if (point.x < -2.0f || point.y < -2.0f || point.x > width + 2.0f || point.y > height + 2.0f)
                std::abort();
        }
    }
    std::vector<Vector2f> vertices;
    std::vector<int> indices;
    TessellateSpriteOutline(outline, vertices, indices);
    for (const int index : indices)
    {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            std::abort();
    }
    return 0;
}
