// The object model, the class initialisation and the PersistentManager as the engine's start
// sets them up, for the audio module's classes.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

namespace
{
class AudioEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        // Sources and listeners learn of added filters through the component message.
        CreateMessageTables();
        ClassRegistry::RunInitializeClassCallbacks();
        BuildMessageTables();
        InitializeManagerClassIDs();
        InitPersistentManager();
        // Script filters run managed code.
        CreateRootScriptingDomain();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AudioEnvironment);
} // namespace
