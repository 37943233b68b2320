#pragma once
// A NetworkView (a bare behaviour) that hears "OnTerrainChanged" for the tests: each notice goes
// to a list as (the listener's game object's instance ID, the flags), and to a hook when set.
#include "Runtime/Objects/ClassType.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TerrainMessageListener : public BareClass<148>
{
public:
    TerrainMessageListener(MemoryLabel label, ObjectCreationMode mode) : BareClass<148>(label, mode) {}
};

std::vector<std::pair<int32_t, int32_t>>& HeardTerrainNotices();
// Called with each notice after it is recorded; empty when not set.
std::function<void(int32_t flags)>& OnTerrainNotice();

// Before the message tables are built.
void RegisterTerrainMessageListener();
