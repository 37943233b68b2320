#include "Runtime/Gfx/GLES/ImmediateVerticesGLES.h"

void FillQuadTriangleIndices(uint16_t* indices, uint32_t quadCount)
{
    for (uint32_t quad = 0; quad < quadCount; ++quad)
    {
        const auto v = static_cast<uint16_t>(quad * 4);
        uint16_t* out = &indices[static_cast<size_t>(quad) * 6];
        out[0] = static_cast<uint16_t>(v + 1);
        out[1] = static_cast<uint16_t>(v + 2);
        out[2] = v;
        out[3] = static_cast<uint16_t>(v + 2);
        out[4] = static_cast<uint16_t>(v + 3);
        out[5] = v;
    }
}

bool DrawImmediateBatch(const GLESDispatch& gl, int32_t type, uint32_t count, uint32_t& primitives)
{
    switch (type)
    {
    case 0:
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        primitives = count / 3;
        return true;
    case 1:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(count));
        primitives = count >= 2 ? count - 2 : 0;
        return true;
    case 2:
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * (count / 4)), GL_UNSIGNED_SHORT, nullptr);
        primitives = count / 2;
        return true;
    case 3:
        gl.DrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
        primitives = count / 2;
        return true;
    default: return false;
    }
}
