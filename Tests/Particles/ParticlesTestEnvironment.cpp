// The engine's classes as the player's start-up sets them up, the particle classes among them.
#include "Tests/Support/EngineClassesEnvironment.h"

// The legacy collider tests' receiver of collision messages.
void RegisterLegacyCollisionRecorder();

namespace
{
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment(&RegisterLegacyCollisionRecorder));
} // namespace
