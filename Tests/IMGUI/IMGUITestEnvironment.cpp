// Every engine class registered and the script manager over the test assemblies, as the
// engine's start does, so GUI elements, fonts, materials and OnGUI scripts can be made.
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

namespace
{
const bool s_Added = (AddInternalCallRegistration(&RegisterAllInternalCallsAndModules), true);

class IMGUIEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CreateRootScriptingDomain();
        EnsureScriptManagerOverTestAssemblies();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new IMGUIEnvironment);
} // namespace
