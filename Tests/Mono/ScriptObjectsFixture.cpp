#include "Tests/Mono/ScriptObjectsFixture.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <mutex>

namespace
{
std::vector<CapturedReport> s_Reports;
std::mutex s_ReportsMutex;

void CaptureReport(std::string& message, std::string&, std::string&, int, std::string& file, int&, int mode,
                   int instanceID)
{
    std::lock_guard<std::mutex> lock(s_ReportsMutex);
    s_Reports.push_back({message, file, mode, instanceID});
}

} // namespace

ScriptReportCapture::ScriptReportCapture()
{
    std::lock_guard<std::mutex> lock(s_ReportsMutex);
    s_Reports.clear();
    SetLogPreprocessor(&CaptureReport);
}

ScriptReportCapture::~ScriptReportCapture()
{
    SetLogPreprocessor(&LogMessageStackTraceProvider);
}

const std::vector<CapturedReport>& ScriptReportCapture::Reports() const
{
    return s_Reports;
}

std::vector<CapturedReport> ScriptReportCapture::Containing(const std::string& text) const
{
    std::vector<CapturedReport> found;
    for (const CapturedReport& report : s_Reports)
    {
        if (report.message.find(text) != std::string::npos)
            found.push_back(report);
    }
    return found;
}

ScriptingClass TestClass(const char* ns, const char* name)
{
    return FindScriptingClassInAssemblies("Assembly-CSharp.dll", ns, name);
}

void ScriptObjectsTest::SetUp()
{
    EnsureScriptManagerOverTestAssemblies();
}

GameObject* ScriptObjectsTest::MakeGameObject(const char* name, GameObject* parent, bool active)
{
    GameObject* gameObject = m_Made.Make<GameObject>();
    gameObject->SetName(name);
    Transform* transform = m_Made.Make<Transform>();
    gameObject->AddComponentEntry(transform);
    if (parent != nullptr)
        transform->SetParent(parent->GetTransform(), kDisableTransformMessages);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    if (active)
        gameObject->SetActive(true);
    return gameObject;
}

MonoScript* ScriptObjectsTest::ScriptFor(const char* className)
{
    ScriptingClass klass = TestClass("", className);
    EXPECT_NE(klass, nullptr) << className;
    if (MonoScript* existing = FindScriptForClass(klass))
        return existing;
    MonoScript* script = CreateMonoScriptForClass(klass);
    m_Made.Adopt(script);
    return script;
}

MonoBehaviour* ScriptObjectsTest::AddScript(GameObject& gameObject, const char* className)
{
    MonoScript* script = ScriptFor(className);
    MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
    gameObject.AddComponentEntry(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
    behaviour->Awaken(AwakeMode::LoadedOnDemand);
    return behaviour;
}
