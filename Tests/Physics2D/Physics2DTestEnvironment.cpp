// The engine's classes as the player's start-up sets them up, the 2D physics module's class
// start-up among them.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Physics2D/ContactMessageRecorder.h"

#include <gtest/gtest.h>

namespace
{
class Physics2DEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        RegisterContactMessageRecorder();
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new Physics2DEnvironment);
} // namespace
