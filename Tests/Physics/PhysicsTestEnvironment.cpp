// The engine's classes as the player's start-up sets them up, the physics module's class
// start-up among them.
#include "Runtime/Engine/EngineRegistration.h"
#include "Tests/Physics/PhysicsMessageListener.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

namespace
{
class PhysicsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        RegisterPhysicsMessageListener();
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new PhysicsEnvironment);
} // namespace
