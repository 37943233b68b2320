#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/Mono/MonoManagerFixture.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace monomanagertest
{
// A native class's twin that lives in the audio namespace.
struct AudioChorusFilter : KestoEngine::Behaviour
{
    LINTRA_OBJECT(AudioChorusFilter, KestoEngine::Behaviour)
};
// Named like an engine class but no engine object: it must not be taken for one.
struct WindZone : lintra::Object
{
    LINTRA_OBJECT(WindZone, lintra::Object)
};
// Named like a core-library class in a script image: the core library wins.
struct String : lintra::Object
{
    LINTRA_OBJECT(String, lintra::Object)
};

// clang-format off
LINTRA_CLASS(AudioChorusFilter, "Assembly-CSharp.dll", "KestoEngine.Audio", "AudioChorusFilter", KestoEngine::Behaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(WindZone, "Assembly-CSharp.dll", "KestoEngine", "WindZone", lintra::Object, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(String, "Assembly-CSharp.dll", "System", "String", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace monomanagertest

namespace
{
// The stream of a MonoManager: script references as (instance ID, 0), then the names.
std::vector<uint8_t> MonoManagerBytes(const std::vector<int32_t>& scripts, const std::vector<std::string>& names)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, static_cast<uint32_t>(scripts.size()));
    for (int32_t id : scripts)
    {
        AppendWord(bytes, static_cast<uint32_t>(id));
        AppendWord(bytes, 0);
    }
    AppendWord(bytes, static_cast<uint32_t>(names.size()));
    for (const std::string& name : names)
        AppendAlignedString(bytes, name);
    return bytes;
}

size_t CountContaining(const std::vector<std::string>& errors, const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; }));
}
} // namespace

TEST_F(MonoManagerTest, ReadFromStreamKeepsScriptsOnceAndNamesInOrder)
{
    const std::vector<std::string> names = {"KestoEngine.dll", "", "Assembly-CSharp", "Missing.dll"};
    MonoManager& manager = MakeManager();
    const std::vector<uint8_t> bytes = MonoManagerBytes({7, 3, 7}, names);
    EXPECT_EQ(ReadObjectBytes(manager, bytes), bytes.size());

    std::vector<int32_t> ids;
    for (PPtr<MonoScript> script : manager.GetScripts())
        ids.push_back(script.GetInstanceID());
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 7})) << "ordered by instance ID, the duplicate collapsed";
    EXPECT_EQ(manager.GetAssemblyNames(), names);

    // Written back: the set order and the names, byte for byte.
    EXPECT_EQ(WriteObjectBytes(manager), MonoManagerBytes({3, 7}, names));
}

TEST_F(MonoManagerTest, AwakeningLoadsImagesByName)
{
    MonoManager& manager = MakeManager();
    manager.GetAssemblyNames() = {"KestoEngine.dll", "", "Assembly-CSharp", "Missing.dll"};
    ConsoleCapture console;
    manager.Awaken(AwakeMode::ManagerFromCode);

    ASSERT_EQ(manager.GetAssemblyCount(), 4);
    EXPECT_EQ(manager.GetAssemblyImage(0), ScriptingImageOpen("KestoEngine.dll"));
    EXPECT_NE(manager.GetAssemblyImage(0), nullptr);
    EXPECT_EQ(manager.GetAssemblyImage(1), nullptr) << "an empty name keeps its index";
    EXPECT_EQ(manager.GetAssemblyImage(2), ScriptingImageOpen("Assembly-CSharp.dll")) << "\".dll\" is appended";
    EXPECT_NE(manager.GetAssemblyImage(2), nullptr);
    EXPECT_EQ(manager.GetAssemblyImage(3), nullptr) << "a missing assembly is a null image";
    EXPECT_EQ(manager.GetAssemblyImage(9), nullptr);
    EXPECT_EQ(console.Text().find("Missing.dll"), std::string::npos) << "missing assemblies are silent";

    EXPECT_EQ(manager.GetAssemblyIndexFromImage(manager.GetAssemblyImage(2)), 2);
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(ScriptingGetCorlib()), -1);
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(nullptr), -1);
}

TEST_F(MonoManagerTest, CommonClassTableFindsWhatExistsAndReportsMissingRequiredEntries)
{
    // Read from its stream, as the global managers are loaded, then awakened.
    MonoManager& manager = MakeManager();
    const std::vector<uint8_t> bytes = MonoManagerBytes({}, {"KestoEngine.dll", "Assembly-CSharp.dll"});
    ASSERT_EQ(ReadObjectBytes(manager, bytes), bytes.size());
    const std::vector<std::string> errors = AwakenCollectingErrors(manager);
    const CommonScriptingClasses& table = manager.GetCommonClasses();

    EXPECT_EQ(&GetCommonScriptingClasses(), &table);
    EXPECT_EQ(table.monoBehaviour, FindScriptingClassInAssemblies("", "KestoEngine", "MonoBehaviour"));
    EXPECT_NE(table.monoBehaviour, nullptr);
    EXPECT_NE(table.engineObject, nullptr);
    EXPECT_NE(table.waitForSeconds, nullptr);
    EXPECT_NE(table.coroutine, nullptr);
    EXPECT_NE(table.asyncOperation, nullptr);
    EXPECT_NE(table.serializeField, nullptr);
    EXPECT_NE(table.systemString, nullptr);
    EXPECT_NE(table.systemMulticastDelegate, nullptr);
    EXPECT_EQ(table.floatSingleArray, ScriptingArrayClassGet(table.systemSingle, 1));
    EXPECT_NE(table.extractStackTrace, kNullScriptingMethod);
    EXPECT_NE(table.extractStringFromExceptionInternal, kNullScriptingMethod);
    EXPECT_NE(table.postprocessStacktrace, kNullScriptingMethod);
    EXPECT_NE(table.setProjectFolder, kNullScriptingMethod);
    EXPECT_NE(table.invokeMember, kNullScriptingMethod);
    EXPECT_NE(table.getRequiredComponents, kNullScriptingMethod);

    // Required entries: one error each, in the table's texts, when this build lacks them, and
    // none once their managed classes exist (the managed API grows under this test).
    struct RequiredEntry
    {
        const char* assembly;
        const char* ns;
        const char* className;
        const char* methodName;
        const char* message;
    };
    const RequiredEntry required[] = {
        {"KestoEngine.dll", "KestoEngine", "Particle", nullptr, "Unable to find type [KestoEngine.dll]KestoEngine.Particle"},
        {"mscorlib.dll", "System", "IntPtr", nullptr, "Unable to find type [mscorlib.dll]System.IntPtr"},
        {"KestoEngine.dll", "KestoEngine", "Font", "InvokeTextureRebuilt_Internal",
         "Unable to find method InvokeTextureRebuilt_Internal in [KestoEngine.dll]KestoEngine.Font"},
        {"KestoEngine.dll", "KestoEngine", "Application", "CallLogCallback",
         "Unable to find method CallLogCallback in [KestoEngine.dll]KestoEngine.Application"},
        {"KestoEngine.dll", "KestoEngine", "SerializePrivateVariables", nullptr,
         "Mono Class SerializePrivateVariables couldn't be found! This might lead to random crashes later on!"},
        {"KestoEngine.dll", "KestoEngine", "HideInInspector", nullptr,
         "Mono Class HideInInspector couldn't be found! This might lead to random crashes later on!"},
    };
    for (const RequiredEntry& entry : required)
    {
        const ScriptingClass klass = manager.FindScriptingClassInAssemblies(entry.assembly, entry.ns, entry.className);
        bool exists = klass != nullptr;
        if (exists && entry.methodName != nullptr)
        {
            exists = false;
            for (ScriptingClass search = klass; search != nullptr && !exists; search = ScriptingClassGetParent(search))
                exists = FindScriptingMethod(search, entry.methodName, -1, 0) != kNullScriptingMethod;
        }
        EXPECT_EQ(std::count(errors.begin(), errors.end(), std::string(entry.message)), exists ? 0 : 1) << entry.message;
    }
    size_t missingGameCenterClasses = 0;
    for (const char* name : {"GameCenterPlatform", "GcAchievementData", "GcAchievementDescriptionData", "GcScoreData",
                             "GcUserProfileData"})
    {
        if (manager.FindScriptingClassInAssemblies("KestoEngine.dll", "KestoEngine.SocialPlatforms.GameCenter", name) == nullptr)
            ++missingGameCenterClasses;
    }
    EXPECT_EQ(CountContaining(errors, "[KestoEngine.dll]KestoEngine.SocialPlatforms.GameCenter."), missingGameCenterClasses);
    // Optional entries and what exists are silent.
    for (const char* name : {"RPC", "Terrain", "WWW", "FormerlySerializedAsAttribute", "ADBannerView", "FireBannerWasClicked",
                             "MonoBehaviour", "WaitForSeconds", "StackTraceUtility", "Coroutine", "]KestoEngine.Object"})
        EXPECT_EQ(CountContaining(errors, name), 0u) << name;
}

TEST_F(MonoManagerTest, ClassIDTablesMapBothWaysWithNearestBaseFallback)
{
    MonoManager& manager = MakeManager();
    manager.GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
    AwakenCollectingErrors(manager);

    ScriptingClass engineObject = FindScriptingClassInAssemblies("", "KestoEngine", "Object");
    ScriptingClass behaviour = FindScriptingClassInAssemblies("", "KestoEngine", "Behaviour");
    ScriptingClass monoBehaviour = FindScriptingClassInAssemblies("", "KestoEngine", "MonoBehaviour");
    ScriptingClass audioChorus = FindScriptingClassInAssemblies("", "KestoEngine.Audio", "AudioChorusFilter");
    ASSERT_NE(audioChorus, nullptr);

    struct Case
    {
        int32_t classID;
        ScriptingClass expected;
        int32_t expectedBackID; // LookupClassIDOfScriptingClass of the expected class
    };
    const Case cases[] = {
        {0, engineObject, 0},
        {114, monoBehaviour, 114},
        {8, behaviour, 8},
        {116, engineObject, 0},   // MonoManager: only the root has a twin
        {166, audioChorus, 166},  // found in the audio namespace
        {182, behaviour, 8},      // WindZone's namesake is no engine object: its base's
        {208, behaviour, 8},      // NavMeshObstacle has no twin in this build: Behaviour's
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(ClassRegistry::IsRegistered(c.classID)) << c.classID;
        EXPECT_EQ(manager.ClassIDToScriptingClass(c.classID), c.expected) << c.classID;
        EXPECT_EQ(manager.LookupClassIDOfScriptingClass(c.expected), c.expectedBackID) << c.classID;
    }
    EXPECT_EQ(manager.LookupClassIDOfScriptingClass(FindScriptingClassInAssemblies("", "KestoEngine", "WaitForSeconds")), -1);
    EXPECT_EQ(manager.LookupClassIDOfScriptingClass(nullptr), -1);
}

TEST_F(MonoManagerTest, ClassLookupPrefersTheCoreLibraryAndBuiltinsUseImageZero)
{
    MonoManager& manager = MakeManager();
    manager.GetAssemblyNames() = {"Assembly-CSharp.dll", "KestoEngine.dll"};
    AwakenCollectingErrors(manager);

    EXPECT_EQ(manager.FindScriptingClassInAssemblies("Assembly-CSharp.dll", "System", "String"),
              ScriptingClassFromName(ScriptingGetCorlib(), "System", "String"));
    EXPECT_NE(manager.FindScriptingClassInAssemblies("ignored", "KestoEngine", "MonoBehaviour"), nullptr)
        << "every image is searched";
    EXPECT_EQ(manager.FindScriptingClassInAssemblies("", "KestoEngine", "NoSuchClass"), nullptr);

    // Image 0 is the scripts' here, so the engine's classes are no built-ins.
    ConsoleCapture console;
    EXPECT_EQ(manager.FindBuiltinScriptingClass("MonoBehaviour", true), nullptr);
    EXPECT_TRUE(console.Text().empty());
    EXPECT_EQ(manager.FindBuiltinScriptingClass("MonoBehaviour", false), nullptr);
    EXPECT_TRUE(console.Contains(
        "Mono Class MonoBehaviour couldn't be found! This might lead to random crashes later on!"));
}

TEST_F(MonoManagerTest, SingletonIsTheManagerInItsSlot)
{
    MonoManager& manager = MakeManager();
    EXPECT_EQ(MonoManagerSingletonIfExists(), &manager);
    EXPECT_EQ(&MonoManagerSingleton(), &manager);
    EXPECT_EQ(GetGlobalManagerIfExists(kMonoManagerSlot), &manager);
    manager.GetAssemblyNames() = {"KestoEngine.dll"};
    AwakenCollectingErrors(manager);

    // Awakening installs the stack-trace preprocessor, destruction removes it.
    const auto traceOfScriptLog = [] {
        ScriptingClass probe = ScriptingClassFromName(ScriptingImageOpen("Assembly-CSharp.dll"), "ScriptBridgeTests", "Probe");
        ScriptingInvocation invocation(probe, "LogFromScript");
        invocation.AddString("from a script");
        invocation.AddInt(kLogModeError);
        LogEntryCapture log;
        invocation.InvokeWithoutExceptionOut();
        return log.Entries().empty() ? std::string("(nothing logged)") : log.Entries()[0].stackTrace;
    };
    EXPECT_NE(traceOfScriptLog().find("ScriptBridgeTests.Probe:LogFromScript"), std::string::npos);
    DeleteManager();
    EXPECT_EQ(traceOfScriptLog(), "");
    EXPECT_EQ(MonoManagerSingletonIfExists(), nullptr);
    EXPECT_EQ(FindScriptingClassInAssemblies("", "KestoEngine", "MonoBehaviour"), nullptr)
        << "without a manager only the core library is searched";
}
