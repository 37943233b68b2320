#pragma once
// The engine side that script objects need (classes, message tables, a script manager over
// "KestoEngine.dll" and "Assembly-CSharp.dll"), small scenes, and a capture of log reports
// with their mode, file and instance ID.
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CapturedReport
{
    std::string message;
    std::string file;
    int mode;
    int instanceID;
};

// Installs itself as the log's preprocessor while it lives, then puts the script manager's
// stack-trace preprocessor back.
class ScriptReportCapture
{
public:
    ScriptReportCapture();
    ~ScriptReportCapture();
    ScriptReportCapture(const ScriptReportCapture&) = delete;
    ScriptReportCapture& operator=(const ScriptReportCapture&) = delete;

    const std::vector<CapturedReport>& Reports() const;
    // The reports whose message contains the text.
    std::vector<CapturedReport> Containing(const std::string& text) const;
};

// A managed class by namespace and name over the manager's images.
ScriptingClass TestClass(const char* ns, const char* name);

class ScriptObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { m_Made.DeleteAll(); }

    // Active game object with a transform, under the parent when given.
    GameObject* MakeGameObject(const char* name, GameObject* parent = nullptr, bool active = true);
    // A component of the class added to the game object and awakened.
    template <class T>
    T* AddComponent(GameObject& gameObject)
    {
        T* component = m_Made.Make<T>();
        gameObject.AddComponentEntry(component);
        component->Awaken(AwakeMode::LoadedOnDemand);
        return component;
    }
    // A script component running the class through a run-time script asset.
    MonoBehaviour* AddScript(GameObject& gameObject, const char* className);
    MonoScript* ScriptFor(const char* className);

    MadeObjects m_Made;
};
