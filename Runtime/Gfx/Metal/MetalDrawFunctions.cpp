#include "Runtime/Gfx/Metal/MetalDrawFunctions.h"

MTLPrimitiveType MetalPrimitiveType(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case GfxPrimitiveType::TriangleStrip: return MTLPrimitiveType::TriangleStrip;
    case GfxPrimitiveType::Lines: return MTLPrimitiveType::Line;
    case GfxPrimitiveType::LineStrip: return MTLPrimitiveType::LineStrip;
    case GfxPrimitiveType::Points: return MTLPrimitiveType::Point;
    default: return MTLPrimitiveType::Triangle;
    }
}

uint32_t MetalPrimitiveCount(GfxPrimitiveType topology, uint32_t count)
{
    switch (topology)
    {
    case GfxPrimitiveType::Triangles: return count / 3;
    case GfxPrimitiveType::TriangleStrip: return count >= 2 ? count - 2 : 0;
    case GfxPrimitiveType::Quads: return count / 4 * 2;
    case GfxPrimitiveType::Lines: return count / 2;
    case GfxPrimitiveType::LineStrip: return count >= 1 ? count - 1 : 0;
    case GfxPrimitiveType::Points: return count;
    }
    return 0;
}
