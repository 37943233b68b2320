// The scripts' face of the store: one store per process in the folder it is opened in, typed
// reads and writes with managed values, and its messages in the engine log through Debug.
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "ScriptingAPI/ScriptingAPIRegistration.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class PrefsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Kits::LinkPrefsClasses();
        KestoEngine::RegisterScriptingAPI();
        RegisterLoggingBindings();
        System::RegisterClassLibrary();
        lintra::Initialize("Prefs Test Domain");
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new PrefsEnvironment());

std::vector<std::string> s_Logged;

void Collect(const std::string& message, const std::string&, LogType)
{
    s_Logged.push_back(message);
}

lintra::String* Text(const char* text)
{
    return lintra::NewStringUTF8(text);
}

lintra::ArrayOf<int32_t>* Ints(std::initializer_list<int32_t> values)
{
    auto* array = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), static_cast<intptr_t>(values.size()));
    int32_t i = 0;
    for (int32_t value : values)
        array->Elements()[i++] = value;
    return array;
}

std::vector<int32_t> Values(lintra::ArrayOf<int32_t>* array)
{
    return std::vector<int32_t>(array->Elements(), array->Elements() + array->Length());
}

TEST(PrefsScripts, TypedValuesReachTheFileAndMessagesTheLog)
{
    using Kits::Prefs;
    TemporaryDirectory folder;
    folder.WriteFile("PlayerPrefs.txt", "potions : 3,1,4 : System.String ; d : 2 : System.Decimal\r\n");
    Kits::ReopenSharedPrefsStore(folder.Path());
    s_Logged.clear();
    SetLogCallback(&Collect, true);

    EXPECT_EQ(Values(Prefs::GetIntArray(Text("potions"), Ints({0, 0, 0, 0, 0, 0, 0}))), (std::vector<int32_t>{3, 1, 4}));
    EXPECT_EQ(Values(Prefs::GetIntArray(Text("activeTile"), Ints({-1, -1}))), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(Values(Prefs::GetGrid(Text("world"), Ints({1, 2, 3, 4}), 2)), (std::vector<int32_t>{1, 2, 3, 4}));
    Prefs::SetString(Text("p"), Text("C:\\tmp;x"));
    Prefs::SetFloat(Text("volume"), 12.5f);
    Prefs::SetBool(Text("music"), false);
    EXPECT_EQ(System::StringMembers::ToUTF8(Prefs::GetString(Text("p"), nullptr)), "C:\\tmp;x");
    EXPECT_EQ(Prefs::GetInt(Text("p"), 5), 5);
    Prefs::Flush();
    SetLogCallback(nullptr, false);

    std::ifstream file(folder / "PlayerPrefs.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "potions : 3,1,4 : System.String ; d : 2 : System.Decimal ; activeTile : -1,-1 : "
                          "System.String ; world : 1,2\\;3,4 : System.String ; p : C\\:\\\\tmp\\;x : System.String ; "
                          "volume : 12.5 : System.Single ; music : False : System.Boolean");
    std::string logged;
    for (const std::string& message : s_Logged)
        logged += message + "\n";
    EXPECT_NE(logged.find("Unsupported type: System.Decimal"), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"p\" holds a System.String"), std::string::npos) << logged;
    Kits::ReopenSharedPrefsStore(std::string());
}
} // namespace
