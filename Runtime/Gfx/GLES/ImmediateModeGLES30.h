#pragma once

#include "Runtime/Gfx/GLES/ImmediateVerticesGLES.h"

#include <cstdint>

class DataBufferGLES30;

// One vertex of immediate mode on the 3.0 device: as the 2.0 device's, with 32 texture
// coordinates.
using ImmediateVertexGLES30 = ImmediateVertexOf<32>;
static_assert(sizeof(ImmediateVertexGLES30) == 412);

// What immediate mode collects between ImmediateBegin and ImmediateEnd on the 3.0 device. A
// batch of 2048 bytes or more is drawn from a pooled GL buffer, a smaller one from client
// memory; quads read a pooled index buffer filled once.
struct ImmediateModeGLES30 : ImmediateVertices<ImmediateVertexGLES30>
{
    static constexpr int32_t kClientMemoryLimit = 2048;
    static constexpr uint32_t kQuadCount = 1024;

    DataBufferGLES30* quadIndexBuffer = nullptr;
};
