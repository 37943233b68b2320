// The test process starts scripting the way the player does: internal calls first, then the
// root domain.
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <gtest/gtest.h>

namespace
{
int TestBinding()
{
    return 5;
}

void RegisterTestInternalCalls()
{
    // Registered before the runtime exists.
    lintra::runtime_api_add_internal_call(lintra::IsInitialized() ? "Test::RegisteredLate" : "Test::RegisteredEarly",
                                          reinterpret_cast<const void*>(&TestBinding));
}

class ScriptingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        AddInternalCallRegistration(&RegisterTestInternalCalls);
        CreateRootScriptingDomain();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ScriptingEnvironment());
} // namespace
