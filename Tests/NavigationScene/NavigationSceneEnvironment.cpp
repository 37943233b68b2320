// The engine's classes as the player's start-up sets them up: the navigation manager exists from
// the settings' class start-up, the terrain manager from the terrain data's.
#include "Tests/Support/EngineClassesEnvironment.h"

namespace
{
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment);
} // namespace
