#pragma once

#include "Runtime/Gfx/GLES/ImmediateVerticesGLES.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>

using ImmediateVertexGLES = ImmediateVertexOf<8>;
static_assert(sizeof(ImmediateVertexGLES) == 124);

// What immediate mode collects between ImmediateBegin and ImmediateEnd on the 2.0 device.
struct ImmediateModeGLES : ImmediateVertices<ImmediateVertexGLES>
{
    static constexpr uint32_t kQuadCount = 2048;

    ImmediateModeGLES();

    std::unique_ptr<uint16_t[]> quadIndices;
    GLuint quadIndexBuffer = 0;
};
