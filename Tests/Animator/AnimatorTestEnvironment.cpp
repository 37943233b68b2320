// The engine's classes and modules as the player's start-up sets them up: the animator module
// fills the animation module's place in the module table; one test behaviour joins them.
#include "Runtime/Engine/EngineRegistration.h"
#include "Tests/Animator/AnimatedProbe.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>

namespace
{
class AnimatorEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A process run without the engine (--kesto-no-runtime) sees the runtime's first uses.
        if (!IsRuntimeInitialized())
            return;
        RegisterAllClasses();
        // The test behaviour the bound-value tests animate and the asset tests link as a user, with
        // the engine's derivation bits.
        ClassRegistration<AnimatedProbe>::RegisterClassCallbacks(&AnimatedProbe::InitializeClass);
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        BuildMessageTables();
    }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new AnimatorEnvironment);
} // namespace
