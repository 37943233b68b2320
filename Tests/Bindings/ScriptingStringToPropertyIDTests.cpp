#include "Runtime/Player/ScriptingStringToPropertyID.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

namespace
{
TEST(ScriptingStringToPropertyID, NullIsMinusOneAndTextIsItsPropertyID)
{
    EnsureScriptManagerOverTestAssemblies();
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
    EXPECT_EQ(ScriptingStringToPropertyID(ScriptingStringNew("_MainTex")), FastPropertyName::FromString("_MainTex"));
    // Text beyond ASCII reaches the property names as UTF-8.
    const char* const name = "_Farbe\xC3\xA4";
    EXPECT_EQ(ScriptingStringToPropertyID(ScriptingStringNew(name)), FastPropertyName::FromString(name));
    EXPECT_STREQ(FastPropertyName::GetName(ScriptingStringToPropertyID(ScriptingStringNew(name))), name);
}
} // namespace
