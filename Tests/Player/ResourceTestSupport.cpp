#include "Tests/Player/ResourceTestSupport.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <mutex>

namespace resourcetest
{
using lintra::kClassPublic;
using lintra::kFieldPublic;
using lintra::kMethodPublic;

lintra::Object* AssetHolder::s_Held = nullptr;
int32_t HoldingScript::s_Disabled = 0;

// clang-format off
LINTRA_CLASS(Texture, "Assembly-CSharp.dll", "KestoEngine", "Texture", KestoEngine::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(Texture2D, "Assembly-CSharp.dll", "KestoEngine", "Texture2D", Texture, kClassPublic) LINTRA_END()
LINTRA_CLASS(Material, "Assembly-CSharp.dll", "KestoEngine", "Material", KestoEngine::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(Font, "Assembly-CSharp.dll", "KestoEngine", "Font", KestoEngine::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(GameObject, "Assembly-CSharp.dll", "KestoEngine", "GameObject", KestoEngine::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(Transform, "Assembly-CSharp.dll", "KestoEngine", "Transform", KestoEngine::Component, kClassPublic) LINTRA_END()
LINTRA_CLASS(Renderer, "Assembly-CSharp.dll", "KestoEngine", "Renderer", KestoEngine::Component, kClassPublic) LINTRA_END()
LINTRA_CLASS(AssetHolder, "Assembly-CSharp.dll", "ResourceTests", "AssetHolder", lintra::Object, kClassPublic)
    LINTRA_FIELD(held, kFieldPublic)
    LINTRA_STATIC_FIELD(s_Held, kFieldPublic)
LINTRA_END()
LINTRA_CLASS(HoldingScript, "Assembly-CSharp.dll", "", "HoldingScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(held, kFieldPublic)
    LINTRA_METHOD(OnDisable, kMethodPublic)
LINTRA_END()
// clang-format on
} // namespace resourcetest

namespace
{
std::vector<CapturedLog> s_Logs;
std::mutex s_LogsMutex;

void CaptureLog(std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int)
{
    std::lock_guard<std::mutex> lock(s_LogsMutex);
    s_Logs.push_back({message, mode});
}
} // namespace

ResourceLogCapture::ResourceLogCapture()
{
    std::lock_guard<std::mutex> lock(s_LogsMutex);
    s_Logs.clear();
    SetLogPreprocessor(&CaptureLog);
}

ResourceLogCapture::~ResourceLogCapture()
{
    SetLogPreprocessor(MonoManagerSingletonIfExists() != nullptr ? &LogMessageStackTraceProvider : nullptr);
}

const std::vector<CapturedLog>& ResourceLogCapture::Reports() const
{
    return s_Logs;
}

int ResourceLogCapture::Count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(s_LogsMutex);
    return static_cast<int>(std::count_if(s_Logs.begin(), s_Logs.end(), [&](const CapturedLog& log) {
        return log.message.find(text) != std::string::npos;
    }));
}

void EnsureResourceScriptManager()
{
    if (!lintra::IsInitialized())
        CreateRootScriptingDomain();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    MonoManager* manager = MonoManagerSingletonIfExists();
    // Made here, the manager lives for the rest of the process; held from a static so that it
    // stays reachable when a test has emptied the object tables that otherwise find it.
    static MonoManager* s_MadeHere = nullptr;
    if (manager == nullptr)
    {
        manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        s_MadeHere = manager;
    }
    std::vector<std::string>& names = manager->GetAssemblyNames();
    bool changed = false;
    for (const char* name : {"KestoEngine.dll", "Assembly-CSharp.dll"})
    {
        if (std::find(names.begin(), names.end(), name) == names.end())
        {
            names.push_back(name);
            changed = true;
        }
    }
    if (changed || manager->GetCommonClasses().engineObject == nullptr)
        manager->Awaken(AwakeMode::ManagerFromCode);
}

ScriptingClass ResourceTestClass(const char* ns, const char* name)
{
    return MonoManagerSingleton().FindScriptingClassInAssemblies("Assembly-CSharp.dll", ns, name);
}

ScriptingObject ResourceTestType(const char* ns, const char* name)
{
    ScriptingClass klass = ResourceTestClass(ns, name);
    EXPECT_NE(klass, nullptr) << ns << "." << name;
    return klass != nullptr ? ScriptingClassGetTypeObject(klass) : nullptr;
}

void ResourceObjectsTest::SetUp()
{
    EnsureResourceScriptManager();
    resourcetest::AssetHolder::s_Held = nullptr;
    resourcetest::HoldingScript::s_Disabled = 0;
    for (const auto& [instanceID, object] : *GetInstanceIDMap())
    {
        m_Protected.emplace_back(instanceID, object->GetHideFlags());
        object->SetHideFlags(object->GetHideFlags() | 4);
    }
}

void ResourceObjectsTest::TearDown()
{
    resourcetest::AssetHolder::s_Held = nullptr;
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        if (Object* object = FindObjectByInstanceID(*it))
            DeleteObject(object);
    }
    m_Made.clear();
    for (const auto& [instanceID, hideFlags] : m_Protected)
    {
        if (Object* object = FindObjectByInstanceID(instanceID))
            object->SetHideFlags(hideFlags);
    }
    m_Protected.clear();
}

Object* ResourceObjectsTest::Make(int32_t classID, bool persistent, int32_t instanceID)
{
    Object* object = ClassRegistry::CreateObject(classID, instanceID, kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_NE(object, nullptr) << classID;
    if (object == nullptr)
        return nullptr;
    object->SetPersistent(persistent);
    Track(object);
    return object;
}

ResourceTestMaterial* ResourceObjectsTest::MakeMaterial(Object* texture, bool persistent, int32_t instanceID)
{
    auto* material = ConstructEngineObject<ResourceTestMaterial>(kMemBaseObject, ObjectCreationMode::Default);
    if (instanceID != 0)
    {
        material->SetInstanceID(instanceID);
        material->StoreClassIDBits();
        RegisterObject(material);
    }
    else
        AssignNewInstanceID(material);
    material->m_Texture = PPtr<Object>(texture);
    material->SetPersistent(persistent);
    Track(material);
    return material;
}

GameObject* ResourceObjectsTest::MakeGameObject(const char* name)
{
    GameObject* gameObject = ConstructEngineObject<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(gameObject);
    gameObject->Reset();
    gameObject->SetName(name);
    Transform* transform = ConstructEngineObject<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(transform);
    transform->Reset();
    gameObject->AddComponentEntry(transform);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    Track(gameObject);
    Track(transform);
    return gameObject;
}

bool ResourceObjectsTest::Exists(int32_t instanceID)
{
    return FindObjectByInstanceID(instanceID) != nullptr;
}

RaisedScriptException DescribeScriptException(lintra::Object* exception)
{
    return {lintra::ClassFullName(exception->klass), System::StringMembers::ToUTF8(lintra::ExceptionMessage(exception))};
}
