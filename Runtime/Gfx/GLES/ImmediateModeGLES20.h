#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

// An immediate colour component as a byte: below 0 gives 0, above 1 gives 255, else it is
// scaled by 255 and truncated.
inline uint8_t ImmediateColorByte(float component)
{
    if (!(component >= 0.0f))
        return 0;
    if (component > 1.0f)
        return 255;
    return static_cast<uint8_t>(component * 255.0f);
}

// One vertex of immediate mode as it is streamed to the GPU.
struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    uint32_t color; // R in the lowest byte
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexGLES) == 124);

// What immediate mode collects between ImmediateBegin and ImmediateEnd on the 2.0 device.
struct ImmediateModeGLES
{
    static constexpr int kQuadCount = 2048;
    // A batch is flushed before it grows past this many vertices (whole primitives only).
    static constexpr size_t kFlushVertexCount = 2044;

    ImmediateModeGLES();

    ImmediateVertexGLES current{};
    std::vector<ImmediateVertexGLES> vertices;
    int32_t type = 0; // 0 triangles, 1 triangle strip, 2 quads, 3 lines
    std::unique_ptr<uint16_t[]> quadIndices;
    GLuint quadIndexBuffer = 0;
};
