#pragma once

#include "Kits/Metal/MetalTypes.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

// What the Metal device's draws share: the primitive type of an engine topology (quads are
// drawn as triangles after conversion) and the primitives a draw counts in the statistics.
MTLPrimitiveType MetalPrimitiveType(GfxPrimitiveType topology);
// Triangles count / 3, strip count - 2, quads 2 per quad (count vertices or indices), lines
// count / 2, line strip count - 1, points count; never below 0.
uint32_t MetalPrimitiveCount(GfxPrimitiveType topology, uint32_t count);
