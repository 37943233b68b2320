#pragma once

#include <cstddef>
#include <cstdint>

// The two triangles of each of `quads` quads, six 16-bit indices a quad: a quad's four vertices
// come in order, and both triangles keep the winding the quad's corners give.
inline void WriteQuadIndices(uint16_t* out, size_t quads)
{
    for (size_t quad = 0; quad < quads; ++quad, out += 6)
    {
        const auto v = static_cast<uint16_t>(quad * 4);
        out[0] = static_cast<uint16_t>(v + 1);
        out[1] = static_cast<uint16_t>(v + 2);
        out[2] = v;
        out[3] = static_cast<uint16_t>(v + 2);
        out[4] = static_cast<uint16_t>(v + 3);
        out[5] = v;
    }
}
