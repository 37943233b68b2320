// The classes, their initialisation and the message tables as the engine's start sets them up,
// so that cameras hear their transforms change and the graphics settings class made the
// camera registry; a stand-in behaviour hears "OnPreCull".
#include "Runtime/Objects/MessageDefinition.h"
#include "Tests/Camera/PreCullListener.h"
#include "Tests/Support/EngineClassesEnvironment.h"

namespace
{
void RegisterPreCullListener()
{
    RegisterMessageHandler(PreCullListener::kClassID, kOnPreCull, &PreCullListener::Hear, kOnPreCull.parameterKind);
    for (const MessageDefinition* traced : PreCullListener::TracedMessages())
        RegisterMessageHandler(PreCullListener::kClassID, *traced, &PreCullListener::HearTraced, traced->parameterKind);
}

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new EngineClassesEnvironment(&RegisterPreCullListener));
} // namespace
