#include "Runtime/Mono/MonoManager.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"

#include <algorithm>
#include <cassert>

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // One per process: the manager table holds it from construction on. Files make one only
    // through the main data file's global managers (no other file may hold a global manager),
    // so no download replaces the running one.
    SetGlobalManager(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager() = default;

int32_t ScriptingManager::LookupClassIDOfScriptingClass(ScriptingClass klass) const
{
    const auto found =
        std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                         [](const std::pair<ScriptingClass, int32_t>& entry, ScriptingClass key) { return entry.first < key; });
    if (found == m_ClassToClassID.end() || found->first != klass)
        return -1;
    return found->second;
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    int32_t highest = -1;
    for (int32_t classID = 0; classID < ClassRegistry::kClassCount; ++classID)
    {
        if (ClassRegistry::IsRegistered(classID))
            highest = classID;
    }
    m_ClassIDToClass.assign(static_cast<size_t>(highest + 1 > 0 ? highest + 1 : 1), nullptr);
    m_ClassToClassID.clear();

    ScriptingClass engineObject = FindScriptingClass("KestoEngine", "Object");
    std::vector<ScriptingClass> own(m_ClassIDToClass.size(), nullptr);
    for (int32_t classID = 0; classID <= highest; ++classID)
    {
        if (!ClassRegistry::IsRegistered(classID))
            continue;
        const char* name = ClassRegistry::GetClassName(classID);
        ScriptingClass klass = FindScriptingClass("KestoEngine", name);
        if (klass == nullptr)
            klass = FindScriptingClass("KestoEngine.Audio", name);
        if (klass != nullptr && (engineObject == nullptr || !ScriptingClassIsSubclassOf(klass, engineObject)))
            klass = nullptr;
        own[classID] = klass;
    }

    for (int32_t classID = 0; classID <= highest; ++classID)
    {
        if (!ClassRegistry::IsRegistered(classID))
            continue;
        // The nearest base with a managed class of its own stands in; the root ends the walk.
        int32_t walk = classID;
        while (own[walk] == nullptr && walk != 0)
        {
            const int32_t base = ClassRegistry::GetSuperClassID(walk);
            if (base == walk || base < 0 || !ClassRegistry::IsRegistered(base))
                break;
            walk = base;
        }
        m_ClassIDToClass[classID] = own[walk];
        if (own[classID] != nullptr)
            m_ClassToClassID.emplace_back(own[classID], classID);
    }

    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_ClassToClassID.erase(std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; }),
                           m_ClassToClassID.end());
}

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode)
{
}

MonoManager::~MonoManager()
{
    // Another manager's going leaves the running one's stack traces in place.
    if (GetGlobalManagerIfExists(kMonoManagerSlot) == this)
        SetLogPreprocessor(nullptr);
}

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        // Each name is padded to a multiple of 4 on its own.
        std::vector<AlignedString> names;
        if constexpr (TransferFunction::kIsWriting)
        {
            for (const std::string& name : m_AssemblyNames)
                names.push_back(AlignedString{name});
        }
        transfer.Transfer(names, "m_AssemblyNames");
        if constexpr (TransferFunction::kIsReading)
        {
            m_AssemblyNames.clear();
            for (AlignedString& name : names)
                m_AssemblyNames.push_back(std::move(name.text));
        }
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(MonoManager)

void MonoManager::RegisterClassCallbacks()
{
    ClassRegistration<MonoManager>::RegisterClassCallbacks();
}

void MonoManager::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    LoadAssemblyImages();
    m_CommonClasses = CommonScriptingClasses();
    FillCommonScriptingClasses(m_CommonClasses, *this);
    RebuildClassIDToScriptingClass();
    SetLogPreprocessor(&LogMessageStackTraceProvider);
    ReportRPCMethodNames();
}

void MonoManager::ReportRPCMethodNames() const
{
    const RegisterRPCNameCallback registerName = GetRegisterRPCNameCallback();
    if (registerName == nullptr || m_CommonClasses.rpc == nullptr)
        return;
    std::vector<ScriptingClass> classes;
    for (ScriptingImage image : m_AssemblyImages)
        ScriptingImageGetClasses(image, classes);
    std::vector<ScriptingMethod> methods;
    for (ScriptingClass klass : classes)
    {
        methods.clear();
        ScriptingClassGetMethods(klass, methods);
        for (ScriptingMethod method : methods)
            if (ScriptingMethodHasAttribute(method, m_CommonClasses.rpc))
                registerName(ScriptingMethodGetName(method));
    }
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    ScriptingManager::RebuildClassIDToScriptingClass();
}

void MonoManager::LoadAssemblyImages()
{
    m_AssemblyImages.assign(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (!m_AssemblyNames[i].empty())
            m_AssemblyImages[i] = ScriptingImageOpen(m_AssemblyNames[i].c_str());
    }
}

ScriptingClass MonoManager::FindScriptingClassInAssemblies(const char*, const char* ns, const char* name) const
{
    if (ScriptingClass klass = ScriptingClassFromName(ScriptingGetCorlib(), ns, name))
        return klass;
    for (ScriptingImage image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        if (ScriptingClass klass = ScriptingClassFromName(image, ns, name))
            return klass;
    }
    return nullptr;
}

ScriptingClass MonoManager::FindScriptingClass(const char* ns, const char* name)
{
    return FindScriptingClassInAssemblies(nullptr, ns, name);
}

ScriptingClass MonoManager::FindBuiltinScriptingClass(const char* name, bool optional) const
{
    ScriptingClass klass = ScriptingClassFromName(GetAssemblyImage(kEngineAssemblyIndex), "KestoEngine", name);
    if (klass == nullptr && !optional)
    {
        const std::string message =
            FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", name);
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
    }
    return klass;
}

int MonoManager::GetAssemblyIndexFromImage(ScriptingImage image) const
{
    if (image == nullptr)
        return -1;
    const auto found = std::find(m_AssemblyImages.begin(), m_AssemblyImages.end(), image);
    return found == m_AssemblyImages.end() ? -1 : static_cast<int>(found - m_AssemblyImages.begin());
}

ScriptingImage MonoManager::GetAssemblyImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_AssemblyImages.size()))
        return nullptr;
    return m_AssemblyImages[static_cast<size_t>(index)];
}

MonoManager& MonoManagerSingleton()
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    assert(manager != nullptr);
    return *manager;
}

MonoManager* MonoManagerSingletonIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kMonoManagerSlot);
    if (manager == nullptr || manager->GetClassID() != MonoManager::kClassID)
        return nullptr;
    return static_cast<MonoManager*>(manager);
}

ScriptingClass FindScriptingClassInAssemblies(const char* assemblyName, const char* ns, const char* name)
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr)
        return ScriptingClassFromName(ScriptingGetCorlib(), ns, name);
    return manager->FindScriptingClassInAssemblies(assemblyName, ns, name);
}

ScriptingClass FindBuiltinScriptingClass(const char* name, bool optional)
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr)
    {
        if (!optional)
        {
            const std::string message =
                FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", name);
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
        }
        return nullptr;
    }
    return manager->FindBuiltinScriptingClass(name, optional);
}
