#pragma once

#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The space between a control's edges and its content, in GUI pixels.
struct dfPadding
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};
