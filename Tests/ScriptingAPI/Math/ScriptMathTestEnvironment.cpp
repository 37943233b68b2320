// The math and layer types run against their native side, registered the way the player does
// before the root domain starts.
#include "Runtime/Bindings/LayerBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <gtest/gtest.h>

namespace
{
class ScriptMathEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Entered directly as well: another environment of this binary may have started the
        // domain first, and late entries are honoured by the internal-call map.
        RegisterMathBindings();
        RegisterLayerBindings();
        CreateRootScriptingDomain();
    }
};

::testing::Environment* const s_ScriptMathEnvironment = ::testing::AddGlobalTestEnvironment(new ScriptMathEnvironment());
} // namespace
