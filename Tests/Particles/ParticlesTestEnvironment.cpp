// The engine's classes as the player's start-up sets them up, the particle classes among them.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

// The legacy collider tests' receiver of collision messages.
void RegisterLegacyCollisionRecorder();

namespace
{
class ParticlesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        RegisterLegacyCollisionRecorder();
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new ParticlesEnvironment);
} // namespace
