// The engine's classes as the player's start-up sets them up, the 2D physics module's class
// start-up among them.
#include "Tests/Physics2D/ContactMessageRecorder.h"
#include "Tests/Support/EngineClassesEnvironment.h"

namespace
{
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment(&RegisterContactMessageRecorder));
} // namespace
