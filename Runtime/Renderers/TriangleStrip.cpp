#include "Runtime/Renderers/TriangleStrip.h"

#include <cstddef>

namespace
{
bool IsDegenerate(uint16_t a, uint16_t b, uint16_t c)
{
    return a == b || a == c || b == c;
}

// Calls emit(a, b, c) for each triangle in strip order and winding.
template <class Emit>
void ForEachStripTriangle(const uint16_t* strip, uint32_t indexCount, Emit&& emit)
{
    for (uint32_t j = 0; j + 2 < indexCount; ++j)
    {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (IsDegenerate(a, b, c))
            continue;
        if (j % 2 == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
    }
}
} // namespace

uint32_t CountStripTriangles(const uint16_t* strip, uint32_t indexCount)
{
    uint32_t count = 0;
    ForEachStripTriangle(strip, indexCount, [&](uint16_t, uint16_t, uint16_t) { ++count; });
    return count;
}

void ConvertStripToTriangles(const uint16_t* strip, uint32_t indexCount, uint16_t* triangles)
{
    ForEachStripTriangle(strip, indexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
        *triangles++ = a;
        *triangles++ = b;
        *triangles++ = c;
    });
}

void AppendStripAsTriangles(const uint16_t* strip, uint32_t indexCount, std::vector<int32_t>& triangles)
{
    triangles.reserve(triangles.size() + 3 * size_t(CountStripTriangles(strip, indexCount)));
    ForEachStripTriangle(strip, indexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    });
}
