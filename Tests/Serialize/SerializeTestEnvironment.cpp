// The object model and the PersistentManager as the engine's start sets them up, plus the
// test-only sample class.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SampleAsset.h"

#include <gtest/gtest.h>

namespace
{
class SerializeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        SampleAsset::Register();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new SerializeEnvironment);
} // namespace
