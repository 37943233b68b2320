// Registration under short names, resolution by full signature once per call site, and the
// refusal of calls nobody registered.
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
namespace InternalCallRegistryTests
{
using scriptmath::RaisedBy;

int32_t FirstAnswer(int32_t value)
{
    return value + 1;
}

int32_t SecondAnswer(int32_t value)
{
    return value + 2;
}

// A translated caller: one static slot, resolved by its signature on the first call.
int32_t CallAnswer(int32_t value)
{
    using Function = int32_t (*)(int32_t);
    static Function s_Function = nullptr;
    return KestoEngine::BindInternalCall(s_Function, "KestoTest.Calls::Answer(System.Int32)")(value);
}

TEST(InternalCallRegistry, EngineFamiliesAreFoundByTheSignaturesTheirCallersUse)
{
    RegisterAllInternalCalls();
    const char* const signatures[] = {
        "KestoEngine.Object::CompareBaseObjectsInternal(KestoEngine.Object,KestoEngine.Object)",
        "KestoEngine.Debug::Internal_Log(System.Int32,System.String,KestoEngine.Object)",
        "KestoEngine.Debug::Internal_LogException(System.Exception,KestoEngine.Object)",
        "KestoEngine.Debug::get_isDebugBuild()",
        "KestoEngine.LayerMask::NameToLayer(System.String)",
        "KestoEngine.Mathf::GammaToLinearSpace(System.Single)",
        "KestoEngine.Quaternion::INTERNAL_CALL_Inverse(KestoEngine.Quaternion&)",
    };
    for (const char* signature : signatures)
        EXPECT_NE(lintra::runtime_resolve_internal_call(signature), nullptr) << signature;
}

TEST(InternalCallRegistry, ACallerResolvesOnceAndKeepsItsBinding)
{
    RegisterInternalCall("KestoTest.Calls::Answer", &FirstAnswer);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(CallAnswer(i), i + 1);
    // A later entry under the same name replaces the table's pointer, but the caller never
    // looks again.
    RegisterInternalCall("KestoTest.Calls::Answer", &SecondAnswer);
    EXPECT_EQ(lintra::runtime_resolve_internal_call("KestoTest.Calls::Answer(System.Int32)"),
              reinterpret_cast<const void*>(&SecondAnswer));
    EXPECT_EQ(CallAnswer(10), 11);
}

TEST(InternalCallRegistry, AnUnregisteredCallRaisesAndStaysUnbound)
{
    using Function = int32_t (*)(int32_t);
    Function cache = nullptr;
    // The registry lives as long as the process: each run of the test names a call of its own.
    static int s_Run = 0;
    const std::string name = "KestoTest.Calls::Later" + std::to_string(++s_Run);
    const std::string signature = name + "(System.Int32)";
    const scriptmath::Raised raised =
        RaisedBy([&] { KestoEngine::BindInternalCall(cache, signature.c_str())(1); });
    EXPECT_EQ(raised.className, "System.MissingMethodException");
    EXPECT_EQ(raised.message, signature);
    EXPECT_EQ(cache, nullptr);

    RegisterInternalCall(name.c_str(), &SecondAnswer);
    EXPECT_EQ(KestoEngine::BindInternalCall(cache, signature.c_str())(1), 3);
    EXPECT_EQ(cache, &SecondAnswer);
}

TEST(InternalCallRegistry, ShortAndFullNamesResolveInTheirOrder)
{
    RegisterInternalCall("KestoTest.Calls::Both", &FirstAnswer);
    RegisterInternalCall("KestoTest.Calls::Both(System.Int32)", &SecondAnswer);
    struct Case
    {
        const char* signature;
        const void* expected;
    };
    const Case cases[] = {
        {"KestoTest.Calls::Both(System.Int32)", reinterpret_cast<const void*>(&SecondAnswer)},
        {"KestoTest.Calls::Both(System.Single)", reinterpret_cast<const void*>(&FirstAnswer)},
        {"KestoTest.Calls::Both()", reinterpret_cast<const void*>(&FirstAnswer)},
        {"KestoTest.Calls::Nobody()", nullptr},
        {"KestoTest.Calls::Nobody", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lintra::runtime_resolve_internal_call(c.signature), c.expected) << c.signature;
}
} // namespace
} // namespace InternalCallRegistryTests
