#include "Tests/Mono/MonoManagerFixture.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ConsoleCapture.h"

#include <mutex>

namespace
{
std::mutex s_EntriesMutex;
std::vector<LoggedEntry> s_Entries;

void CollectEntry(const std::string& message, const std::string& stackTrace, LogType type)
{
    std::lock_guard<std::mutex> lock(s_EntriesMutex);
    s_Entries.push_back({message, stackTrace, type});
}
} // namespace

LogEntryCapture::LogEntryCapture()
{
    std::lock_guard<std::mutex> lock(s_EntriesMutex);
    s_Entries.clear();
    SetLogCallback(&CollectEntry, true);
}

LogEntryCapture::~LogEntryCapture()
{
    SetLogCallback(nullptr, false);
}

std::vector<LoggedEntry> LogEntryCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(s_EntriesMutex);
    return s_Entries;
}

std::vector<std::string> LogEntryCapture::Messages(LogType type) const
{
    std::vector<std::string> messages;
    for (const LoggedEntry& entry : Entries())
    {
        if (entry.type == type)
            messages.push_back(entry.message);
    }
    return messages;
}

void MonoManagerTest::SetUp()
{
    if (!ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
    m_Previous = GetGlobalManagerIfExists(kMonoManagerSlot);
}

void MonoManagerTest::TearDown()
{
    DeleteManager();
    SetGlobalManager(kMonoManagerSlot, m_Previous);
    SetLogPreprocessor(m_Previous != nullptr ? &LogMessageStackTraceProvider : nullptr);
}

MonoManager& MonoManagerTest::MakeManager()
{
    DeleteManager();
    m_Manager = static_cast<MonoManager*>(
        ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    EXPECT_NE(m_Manager, nullptr);
    return *m_Manager;
}

void MonoManagerTest::DeleteManager()
{
    if (m_Manager != nullptr)
        DeleteObject(m_Manager);
    m_Manager = nullptr;
}

std::vector<std::string> MonoManagerTest::AwakenCollectingErrors(MonoManager& manager)
{
    ConsoleCapture quiet;
    LogEntryCapture capture;
    manager.Awaken(AwakeMode::ManagerFromCode);
    return capture.Messages(LogType::Error);
}

void ScriptBridgeTest::SetUp()
{
    MonoManagerTest::SetUp();
    MonoManager& manager = MakeManager();
    manager.GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
    AwakenCollectingErrors(manager);
}
