// The engine's classes and persistent manager as the player's start-up sets them up, so that the
// tests read what the builder wrote the way the player does.
#include "Tests/Support/EngineClassesEnvironment.h"

namespace
{
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment);
} // namespace
