// The engine's classes as the player's start-up sets them up, the network manager among them.
#include "Tests/Support/EngineClassesEnvironment.h"

namespace
{
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment());
} // namespace
