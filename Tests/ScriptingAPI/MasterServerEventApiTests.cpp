// The scripts' MasterServerEvent: the type "OnMasterServerEvent" names for its argument, an enum
// of the engine's library whose values are the events the master-server client sends.
#include "ScriptingAPI/Network/MasterServerEvent.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Objects/MessageDefinition.h"

#include <gtest/gtest.h>

namespace
{
TEST(MasterServerEventApi, TheEventMessagesArgumentTypeIsTheEnum)
{
    lintra::Image* engine = lintra::FindImage("KestoEngine.dll");
    ASSERT_NE(engine, nullptr);
    lintra::ClassInfo* klass = lintra::ClassFromName(engine, "KestoEngine", kOnMasterServerEvent.scriptParameterType);
    ASSERT_NE(klass, nullptr);
    EXPECT_TRUE(klass->isEnum);
    EXPECT_EQ(klass, lintra::ClassOf<KestoEngine::MasterServerEvent>());
    struct Case
    {
        const char* name;
        int64_t value;
    };
    const Case cases[] = {{"RegistrationFailedGameType", 0}, {"RegistrationFailedGameName", 1},
                          {"RegistrationFailedNoServer", 2}, {"RegistrationSucceeded", 3},
                          {"HostListReceived", 4}};
    for (const Case& c : cases)
    {
        int64_t value = -1;
        EXPECT_TRUE(System::EnumMembers::TryParseValue(klass, System::StringMembers::FromUTF8(c.name), false, value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}
} // namespace
