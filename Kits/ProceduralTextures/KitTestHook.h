#pragma once

// The kit's side of its test hook: each operation asks whether it must fail, and the work
// counters grow as packages are pushed, binaries linked and outputs computed.

#include "Kits/ProceduralTextures/ProceduralKit.h"

namespace proceduralkit
{
bool ShouldFail(KitCall call);
void CountPush();
void CountLink();
void CountComputation();
} // namespace proceduralkit
