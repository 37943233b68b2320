// Every engine class registered, as the engine's start does, so that fonts, their textures and
// materials can be made by class ID.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

namespace
{
class TextEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new TextEnvironment);
} // namespace
