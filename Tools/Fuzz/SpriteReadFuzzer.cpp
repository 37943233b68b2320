// libFuzzer driver for the binary read of sprites: any bytes read as a sprite must end within the
// input with at most logged messages and write back to the same bytes. What was read is then used
// as drawing and layout use it: texture coordinates (at awake), bounds, padding and the
// rectangles' coordinates; a mesh whose indices reach past its vertices must draw as empty.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/Sprite.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Sprite>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Sprite sprite(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(sprite, source, size);
    SpriteRenderData& render = sprite.GetRenderDataForWriting();
    render.UpdateUVs();
    const uint32_t drawn = render.GetIndexCount();
    for (uint32_t i = 0; i < drawn; ++i)
        if (render.indices[i] >= render.vertices.size())
            __builtin_trap();
    sprite.GetBounds();
    sprite.GetPadding();
    sprite.GetOuterUV();
    sprite.GetInnerUV();
    return 0;
}
