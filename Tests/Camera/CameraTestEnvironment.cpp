// The classes, their initialisation and the message tables as the engine's start sets them up,
// so that cameras hear their transforms change and the graphics settings class made the
// camera registry; a stand-in behaviour hears "OnPreCull".
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Camera/PreCullListener.h"

#include <gtest/gtest.h>

namespace
{
class CameraEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        RegisterMessageHandler(PreCullListener::kClassID, kOnPreCull, &PreCullListener::Hear,
                               kOnPreCull.parameterKind);
        for (const MessageDefinition* traced : PreCullListener::TracedMessages())
            RegisterMessageHandler(PreCullListener::kClassID, *traced, &PreCullListener::HearTraced,
                                   traced->parameterKind);
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new CameraEnvironment);
} // namespace
