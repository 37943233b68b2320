#pragma once

#include <cstdint>
#include <vector>

class DataBufferGLES30;

// One vertex of immediate mode on the 3.0 device: as the 2.0 device's, with 32 texture
// coordinates.
struct ImmediateVertexGLES30
{
    float position[3];
    float normal[3];
    uint32_t color; // R in the lowest byte
    float texCoords[32][3];
};
static_assert(sizeof(ImmediateVertexGLES30) == 412);

// What immediate mode collects between ImmediateBegin and ImmediateEnd on the 3.0 device. A
// batch of 2048 bytes or more is drawn from a pooled GL buffer, a smaller one from client
// memory; quads read a pooled index buffer filled once.
struct ImmediateModeGLES30
{
    static constexpr size_t kFlushVertexCount = 2044;
    static constexpr int32_t kClientMemoryLimit = 2048;
    static constexpr int kQuadCount = 1024;

    ImmediateVertexGLES30 current{};
    std::vector<ImmediateVertexGLES30> vertices;
    int32_t type = 0; // 0 triangles, 1 triangle strip, 2 quads, 3 lines
    DataBufferGLES30* quadIndexBuffer = nullptr;
};
