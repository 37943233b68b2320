// Every engine class registered, as the engine's start does, so that meshes and their users
// can be made by class ID.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <gtest/gtest.h>

namespace
{
class RenderersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new RenderersEnvironment);
} // namespace
