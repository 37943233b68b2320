// libFuzzer driver for the binary read of the renderers that stream their geometry: the first
// byte picks a sprite, line or trail renderer, the rest is read as one. Reads end within the
// input with at most logged messages and write back to the same bytes; what was read is then
// used as a draw uses it: the sprite renderer's drawing colour and bounds, the line's strip over
// its points, the trail's gradient along its whole length.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <vector>

namespace
{
// Enough points to cross the stack limit of a line's draw, few enough to stay quick.
constexpr size_t kLargestStrip = 4096;

template <class T>
void ReadInto(T& renderer, const uint8_t* data, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.assign(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ReadFromSource(renderer, source, size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 3;
    ++data;
    --size;
    std::vector<uint8_t> bytes;
    if (kind == 0)
    {
        fuzz_object_read::ReadWriteRead<SpriteRenderer>(data, size);
        SpriteRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(renderer, data, size, bytes);
        renderer.GetDrawingColor();
        renderer.UpdateLocalAABB();
    }
    else if (kind == 1)
    {
        fuzz_object_read::ReadWriteRead<LineRenderer>(data, size);
        LineRenderer line(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(line, data, size, bytes);
        const std::vector<Vector3f>& points = line.GetPositions();
        if (points.size() >= 2 && points.size() <= kLargestStrip)
        {
            std::vector<StripVertex> vertices(2 * points.size());
            StripBounds bounds;
            LineParameters parameters = line.GetParameters();
            parameters.outVertices = vertices.data();
            parameters.bounds = &bounds;
            BuildCameraFacingStrip(parameters, points.data(), static_cast<int>(points.size()));
        }
    }
    else
    {
        fuzz_object_read::ReadWriteRead<TrailRenderer>(data, size);
        TrailRenderer trail(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(trail, data, size, bytes);
        for (uint32_t w = 0; w <= TrailGradient::kLastPosition; w += 0x1FF)
            trail.GetColors().Evaluate(w);
    }
    return 0;
}
