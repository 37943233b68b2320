// The object model and the class initialisation as the engine's start sets them up, so the
// key-name tables exist before any input manager is made.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

#include <gtest/gtest.h>

namespace
{
class PlatformEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        ClassRegistry::RunInitializeClassCallbacks();
        InitializeManagerClassIDs();
    }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);
} // namespace
