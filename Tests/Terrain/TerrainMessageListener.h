#pragma once
// The tests' listener of "OnTerrainChanged": a FlareLayer component (a behaviour the terrain
// never tells anything, and inert without a camera), whose handler the tests register. Each notice goes to a list as (the listener's game object's
// instance ID, the flags), and to a hook when set.
#include "Runtime/Camera/FlareLayer.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using TerrainListener = FlareLayer;

std::vector<std::pair<int32_t, int32_t>>& HeardTerrainNotices();
// Called with each notice after it is recorded; empty when not set.
std::function<void(int32_t flags)>& OnTerrainNotice();

// Before the message tables are built.
void RegisterTerrainMessageListener();
