#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.Random: the engine's shared generator.
namespace KestoEngine
{
struct Random : lintra::Object
{
    LINTRA_OBJECT(Random, lintra::Object)

    // Both ends can be answered.
    static float Range(float min, float max);
    // max is never answered.
    static int32_t Range(int32_t min, int32_t max);
    static int32_t RandomRangeInt(int32_t min, int32_t max);
};

void LinkRandomClasses();
} // namespace KestoEngine
