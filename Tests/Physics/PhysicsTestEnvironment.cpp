// The engine's classes as the player's start-up sets them up, the physics module's class
// start-up among them.
#include "Tests/Physics/PhysicsMessageListener.h"
#include "Tests/Support/EngineClassesEnvironment.h"

namespace
{
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment(&RegisterPhysicsMessageListener));
} // namespace
