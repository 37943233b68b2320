#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/ScriptingAPI/GameObjectScriptClasses.h"

#include <algorithm>
#include <mutex>

namespace
{
bool s_RegisteredAfterStart = false;

void RegisterEngineBindings()
{
    s_RegisteredAfterStart = lintra::IsInitialized();
    RegisterAllInternalCallsAndModules();
}

// Entered at static initialisation: whichever environment of the binary starts the domain
// first runs it before the runtime exists.
const bool s_Added = (AddInternalCallRegistration(&RegisterEngineBindings), true);

class GameObjectApiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { CreateRootScriptingDomain(); }
    // The script assets that adding the test scripts made for their classes.
    void TearDown() override
    {
        for (lintra::ClassInfo* klass : {&lintra::ClassStorage<Marker>(), &lintra::ClassStorage<Receiver>(),
                                         &lintra::ClassStorage<Spawner>()})
        {
            if (MonoScript* script = FindScriptForClass(klass))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GameObjectApiEnvironment());

std::vector<LoggedMessage> s_Logged;
std::mutex s_LoggedMutex;

void CaptureLog(std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int instanceID)
{
    std::lock_guard<std::mutex> lock(s_LoggedMutex);
    s_Logged.push_back({message, mode, instanceID});
}

} // namespace

lintra::String* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

lintra::Object* ElementAt(lintra::Array* array, int32_t index)
{
    return ScriptingArrayGetObject(array, index);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("<null>");
}

bool BindingsRegisteredAfterRuntimeStart()
{
    return s_RegisteredAfterStart;
}

LoggedMessages::LoggedMessages()
{
    std::lock_guard<std::mutex> lock(s_LoggedMutex);
    s_Logged.clear();
    SetLogPreprocessor(&CaptureLog);
}

LoggedMessages::~LoggedMessages()
{
    SetLogPreprocessor(&LogMessageStackTraceProvider);
}

const std::vector<LoggedMessage>& LoggedMessages::All() const
{
    return s_Logged;
}

void GameObjectApiTest::SetUp()
{
    EnsureScriptManagerOverTestAssemblies();
}

void GameObjectApiTest::TearDown()
{
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectChecked(object, true);
    }
    m_Made.clear();
}

KestoEngine::GameObject* GameObjectApiTest::NewGameObject(const char* name)
{
    auto* gameObject = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    gameObject->ctor(name != nullptr ? Text(name) : nullptr);
    Remember(gameObject);
    return gameObject;
}

void GameObjectApiTest::Remember(KestoEngine::Object* object)
{
    if (object != nullptr)
        m_Made.push_back(object->GetInstanceID());
}
