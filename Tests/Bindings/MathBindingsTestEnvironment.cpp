// The bindings are entered the way the player enters them, before the root domain starts.
#include "Runtime/Bindings/LayerBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <gtest/gtest.h>

namespace
{
class MathBindingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Entered directly as well, in case another environment of this binary started the
        // domain first: the internal-call map takes late entries.
        AddInternalCallRegistration(&RegisterMathBindings);
        AddInternalCallRegistration(&RegisterLayerBindings);
        RegisterMathBindings();
        RegisterLayerBindings();
        CreateRootScriptingDomain();
    }
};

::testing::Environment* const s_MathBindingsEnvironment = ::testing::AddGlobalTestEnvironment(new MathBindingsEnvironment());
} // namespace
