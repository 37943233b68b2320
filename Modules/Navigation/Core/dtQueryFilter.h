#pragma once
// Which polygons a query may use and what crossing them costs: one cost per area and an
// include mask tested against the polygon flags.

#include "Modules/Navigation/Core/NavTileFormat.h"

#include <cstdint>

struct dtQueryFilter
{
    float areaCosts[kNavMaxAreas];
    uint32_t includeMask;

    // Every cost 1 and every flag included.
    dtQueryFilter() : includeMask(0xFFFFFFFFu)
    {
        for (float& cost : areaCosts)
            cost = 1.0f;
    }

    bool passes(uint32_t polyFlags) const { return (polyFlags & includeMask) != 0; }
};
