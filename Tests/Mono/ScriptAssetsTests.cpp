// TextAsset, MonoScript and the script method cache.
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptCacheRegistry.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Tests/Mono/ScriptObjectsFixture.h"
#include "Tests/Mono/ScriptObjectsTestClasses.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
class ScriptAssetsTest : public ScriptObjectsTest
{
protected:
    MonoScriptCache* BuildAndRetain(ScriptingClass klass, Object* context = nullptr)
    {
        MonoScriptCache* cache = MonoScriptCache::Build(klass, false, context);
        MonoScriptCache::RetainAndRegister(cache);
        return cache;
    }
    static int32_t MessageSlot(const MessageDefinition& message)
    {
        return kFixedScriptMessageCount + GetMessageHandlerTable()->FindMessageID(message.name);
    }
};

TEST_F(ScriptAssetsTest, TextAssetStartsEmptyAndPadsItsBytesToFour)
{
    TextAsset* asset = m_Made.Make<TextAsset>();
    EXPECT_EQ(asset->GetScriptText(), "");
    EXPECT_EQ(asset->GetPathName(), "");
    EXPECT_EQ(asset->GetScriptClassName(), "");
    EXPECT_EQ(asset->GetClassID(), 49);

    asset->SetName("level");
    EXPECT_TRUE(asset->SetScriptText(std::string("ab\0de", 5)));
    std::vector<uint8_t> expected;
    AppendAlignedString(expected, "level");
    AppendAlignedString(expected, std::string("ab\0de", 5));
    AppendAlignedString(expected, "");
    EXPECT_EQ(WriteObjectBytes(*asset), expected);
    // Length 5, the bytes, then three zero bytes.
    EXPECT_EQ(expected[12], 5);
    EXPECT_EQ(std::vector<uint8_t>(expected.begin() + 21, expected.begin() + 24), std::vector<uint8_t>(3, 0));

    TextAsset* copy = m_Made.Make<TextAsset>();
    ReadObjectBytes(*copy, expected);
    EXPECT_EQ(copy->GetScriptText(), std::string("ab\0de", 5));
    EXPECT_EQ(copy->GetName(), "level");
}

TEST_F(ScriptAssetsTest, ShaderAndScriptAreTextAssets)
{
    EXPECT_TRUE(IsDerivedFrom(48, TextAsset::kClassID));
    EXPECT_TRUE(IsDerivedFrom(MonoScript::kClassID, TextAsset::kClassID));
    Object* made = ClassRegistry::CreateObject(MonoScript::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    m_Made.Adopt(made);
    EXPECT_NE(CastToMonoScript(made), nullptr);
    EXPECT_EQ(CastToMonoScript(m_Made.Make<TextAsset>()), nullptr);
    EXPECT_EQ(CastToMonoScript(nullptr), nullptr);
}

TEST_F(ScriptAssetsTest, ScriptWritesAndReadsByteIdentically)
{
    std::vector<uint8_t> bytes;
    AppendAlignedString(bytes, "Mover");
    AppendWord(bytes, static_cast<uint32_t>(-25)); // execution order
    AppendWord(bytes, 0xA1B2C3D4u);               // properties hash
    AppendAlignedString(bytes, "SlotScript");
    AppendAlignedString(bytes, "Game.Scripts");
    AppendAlignedString(bytes, "Assembly-CSharp.dll");
    bytes.push_back(1); // editor flag, not padded

    MonoScript* script = m_Made.Make<MonoScript>();
    EXPECT_EQ(ReadObjectBytes(*script, bytes), bytes.size());
    EXPECT_EQ(script->GetExecutionOrder(), -25);
    EXPECT_EQ(script->GetPropertiesHash(), 0xA1B2C3D4u);
    EXPECT_EQ(script->GetScriptClassName(), "SlotScript");
    EXPECT_EQ(script->GetScriptFullClassName(), "Game.Scripts.SlotScript");
    EXPECT_TRUE(script->IsEditorScript());
    EXPECT_EQ(WriteObjectBytes(*script), bytes);

    // Before its first awakening it has no cache.
    EXPECT_EQ(script->GetClass(), nullptr);
    EXPECT_EQ(script->GetScriptType(), -1);
    script->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(script->GetClass(), TestClass("Game.Scripts", "SlotScript"));
    EXPECT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviour);
}

TEST_F(ScriptAssetsTest, ScriptsCreatedForAClassAreRegisteredAndShareTheCache)
{
    ScriptingClass klass = TestClass("", "Receiver");
    MonoScript* first = CreateMonoScriptForClass(klass);
    MonoScript* second = CreateMonoScriptForClass(klass);
    m_Made.Adopt(first);
    m_Made.Adopt(second);
    EXPECT_LT(first->GetInstanceID(), 0);
    EXPECT_EQ(first->GetScriptFullClassName(), "Receiver");
    EXPECT_EQ(first->GetAssemblyName(), "Assembly-CSharp.dll");
    EXPECT_EQ(first->GetPropertiesHash(), 0u);
    EXPECT_NE(first->GetScriptCache(), nullptr);
    EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
    // The registry, then each script.
    EXPECT_EQ(first->GetScriptCache()->refCount.load(), 3);

    // The set is walked in instance-ID order: the later script has the lower ID.
    EXPECT_EQ(FindScriptForClass(klass), second);
    EXPECT_EQ(FindScriptByClassName("Receiver"), second);
    EXPECT_EQ(FindScriptByClassName("receiver"), nullptr);
    EXPECT_EQ(FindScriptByFullName("Receiver", "", "Assembly-CSharp.dll"), second);
    EXPECT_EQ(FindScriptByFullName("Receiver", "", "Other.dll"), nullptr);
    EXPECT_EQ(FindScriptForClass(nullptr), nullptr);
}

TEST_F(ScriptAssetsTest, LookupsEraseDeletedScriptsAndStillFindLaterOnes)
{
    MonoScript* later = CreateMonoScriptForClass(TestClass("", "OtherReceiver"));
    MonoScript* gone = CreateMonoScriptForClass(TestClass("", "OtherReceiver"));
    m_Made.Adopt(later);
    const int32_t goneID = gone->GetInstanceID();
    ASSERT_LT(goneID, later->GetInstanceID());
    ScriptReferenceSet& scripts = MonoManagerSingleton().GetScripts();
    DeleteObject(gone);
    ASSERT_EQ(scripts.count(PPtr<MonoScript>(goneID)), 1u);
    EXPECT_EQ(FindScriptByClassName("OtherReceiver"), later);
    EXPECT_EQ(scripts.count(PPtr<MonoScript>(goneID)), 0u);
}

TEST_F(ScriptAssetsTest, CacheKeysNameImageNamespaceAndClass)
{
    EXPECT_EQ(BuildScriptCacheKey(TestClass("", "Receiver")), "Assembly-CSharp.dll::Receiver");
    EXPECT_EQ(BuildScriptCacheKey(TestClass("Game.Scripts", "SlotScript")), "Assembly-CSharp.dll:Game.Scripts:SlotScript");
    EXPECT_EQ(BuildScriptCacheKey(nullptr), "ClassNotFound");
}

TEST_F(ScriptAssetsTest, AwakeningAfterTheLoadingThreadKeepsTheCache)
{
    MonoScript* script = m_Made.Make<MonoScript>();
    script->Init("", "Receiver", "", "Assembly-CSharp.dll", false);
    script->AwakeOnLoadingThread();
    MonoScriptCache* built = script->GetScriptCache();
    ASSERT_NE(built, nullptr);
    const int32_t references = built->refCount.load();
    script->Awaken(AwakeMode::LoadedOnLoadingThread);
    EXPECT_EQ(script->GetScriptCache(), built);
    EXPECT_EQ(built->refCount.load(), references);
    // Without the bit the cache is built again and found in the registry.
    script->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(script->GetScriptCache(), built);
    EXPECT_EQ(built->refCount.load(), references);
}

TEST_F(ScriptAssetsTest, MissingClassesShareTheClassNotFoundCache)
{
    MonoScript* a = m_Made.Make<MonoScript>();
    MonoScript* b = m_Made.Make<MonoScript>();
    a->Init("", "NoSuchClass", "", "Assembly-CSharp.dll", false);
    b->Init("", "Missing", "Elsewhere", "Assembly-CSharp.dll", false);
    a->Awaken(AwakeMode::LoadedOnDemand);
    b->Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_NE(a->GetScriptCache(), nullptr);
    EXPECT_EQ(a->GetScriptCache(), b->GetScriptCache());
    EXPECT_EQ(a->GetScriptType(), kScriptTypeScriptMissing);
    EXPECT_EQ(a->GetClass(), nullptr);
}

TEST_F(ScriptAssetsTest, TheLastUserReleaseDestroysTheCache)
{
    ScriptingClass klass = TestClass("", "DerivedWithoutAwake");
    const uint32_t key = HashScriptCacheKey(BuildScriptCacheKey(klass));
    ASSERT_EQ(FindScriptCache(key), nullptr);
    MonoScriptCache* first = BuildAndRetain(klass);
    MonoScriptCache* second = BuildAndRetain(klass);
    ASSERT_EQ(first, second);
    EXPECT_EQ(FindScriptCache(key), first);
    MonoScriptCache::Release(first);
    EXPECT_EQ(FindScriptCache(key), first);
    MonoScriptCache::Release(second);
    EXPECT_EQ(FindScriptCache(key), nullptr);
}

TEST_F(ScriptAssetsTest, ScriptTypesFollowTheClass)
{
    const struct
    {
        const char* name;
        int32_t type;
    } cases[] = {{"Receiver", kScriptTypeMonoBehaviour}, {"Settings", kScriptTypeScriptableObject},
                 {"AbstractScript", kScriptTypeClassIsAbstract}, {"IProbe", kScriptTypeClassIsAbstract},
                 {"Unrelated", kScriptTypeClassNotDerived}};
    for (const auto& test : cases)
    {
        MonoScriptCache* cache = BuildAndRetain(TestClass("", test.name));
        EXPECT_EQ(cache->scriptType, test.type) << test.name;
        if (!IsValidScriptType(test.type))
        {
            EXPECT_TRUE(cache->methods.empty()) << test.name;
        }
        MonoScriptCache::Release(cache);
    }
    EXPECT_EQ(GetScriptTypeWarning(kScriptTypeClassIsAbstract, "Foo"),
              "The class named 'Foo' is abstract. The script class can't be abstract!");
    EXPECT_EQ(GetScriptTypeWarning(kScriptTypeNotInitialized, ""), "The class named 'Unknown' is not yet initialized!");
    EXPECT_EQ(GetScriptTypeWarning(kScriptTypeScriptMissing, "Foo"), "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(GetScriptTypeWarning(5, "Foo"), "");
}

TEST_F(ScriptAssetsTest, AcceptedMethodsFillTheirSlots)
{
    ScriptReportCapture capture;
    ScriptingClass klass = TestClass("Game.Scripts", "SlotScript");
    MonoScriptCache* cache = BuildAndRetain(klass);
    const int32_t messages = GetMessageHandlerTable()->GetMessageCount();
    ASSERT_EQ(cache->methods.size(), static_cast<size_t>(21 + messages));
    const auto name = [&](int32_t slot) {
        ScriptingMethod method = cache->GetMethod(slot);
        return method != nullptr ? std::string(ScriptingMethodGetName(method)) : std::string();
    };
    EXPECT_EQ(name(kSlotUpdate), "Update");
    EXPECT_EQ(name(kSlotLateUpdate), "LateUpdate");
    EXPECT_EQ(name(kSlotFixedUpdate), "");
    // Start returns nothing: both start slots; Main is a coroutine: only the coroutine slot.
    EXPECT_EQ(name(kSlotStart), "Start");
    EXPECT_EQ(name(kSlotCoroutineStart), "Start");
    EXPECT_EQ(name(kSlotMain), "");
    EXPECT_EQ(name(kSlotCoroutineMain), "Main");
    // Texture parameters take the RenderTexture arguments.
    EXPECT_EQ(name(kSlotRenderImageFilter), "OnRenderImage");
    EXPECT_EQ(name(kSlotAudioFilterRead), "OnAudioFilterRead");
    EXPECT_EQ(name(MessageSlot(kOnTriggerEnter)), "OnTriggerEnter");
    EXPECT_EQ(name(MessageSlot(kOnApplicationQuit)), "OnApplicationQuit");
    // Not delivered to scripts: empty, and nothing reported.
    EXPECT_EQ(name(MessageSlot(kOnTransformChanged)), "");
    EXPECT_TRUE(capture.Reports().empty());
    MonoScriptCache::Release(cache);
}

TEST_F(ScriptAssetsTest, RejectedMethodsAreReportedWithModeFileAndContext)
{
    Object* context = m_Made.Make<MonoScript>();
    ScriptReportCapture capture;
    MonoScriptCache* cache = BuildAndRetain(TestClass("", "BadSlots"), context);

    const char* const expected[] = {
        "Script error (BadSlots): Update() can not take parameters.",
        "Script error (BadSlots): OnEnable() can not be a coroutine.",
        "Script error (BadSlots): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be "
        "ignored.",
        "Script error (BadSlots): OnSerializeNetworkView.\nThe function must have exactly 2 parameters.\nThe function "
        "will be ignored.",
        "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be "
        "ignored.",
        "Script error: OnApplicationPause\nThis message parameter has to be of type: \nThe message will be ignored.",
        "Script error: OnApplicationFocus\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
        "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored.",
    };
    ASSERT_EQ(capture.Reports().size(), std::size(expected));
    for (const char* text : expected)
    {
        const std::vector<CapturedReport> found = capture.Containing(text);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0].message, text);
        EXPECT_EQ(found[0].mode, 0x804);
        EXPECT_EQ(found[0].file, "Runtime/Mono/MonoScriptCache");
        EXPECT_EQ(found[0].instanceID, context->GetInstanceID());
    }
    for (int32_t slot : {int32_t(kSlotUpdate), int32_t(kSlotAddToManager), int32_t(kSlotRenderImageFilter),
                         int32_t(kSlotSerializeNetView), MessageSlot(kOnCollisionEnter), MessageSlot(kOnApplicationPause),
                         MessageSlot(kOnApplicationFocus), MessageSlot(kOnBecameVisible)})
        EXPECT_EQ(cache->GetMethod(slot), nullptr) << slot;
    // A coroutine Start is silent and fills only the coroutine slot.
    EXPECT_EQ(cache->GetMethod(kSlotStart), nullptr);
    EXPECT_NE(cache->GetMethod(kSlotCoroutineStart), nullptr);
    MonoScriptCache::Release(cache);
}

TEST_F(ScriptAssetsTest, ParameterTypesAreNamedInTheSignatureReport)
{
    ScriptReportCapture capture;
    ScriptingClass klass = TestClass("", "BadSlots");
    ScriptingMethod method = FindScriptingMethod(klass, "OnRenderImage", 1, 0);
    const ScriptingClass expected[] = {TestClass("KestoEngine", "BitStream")};
    EXPECT_FALSE(CheckScriptMethodSignature(method, klass, expected, 1, nullptr));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].message, "Script error(BadSlots): OnRenderImage.\nThe function parameters have to be "
                                            "of type: BitStream.\nThe function will be ignored.");
    EXPECT_EQ(capture.Reports()[0].instanceID, 0);
}

TEST_F(ScriptAssetsTest, PrivateBaseMethodsServeDerivedClasses)
{
    MonoScriptCache* cache = BuildAndRetain(TestClass("", "DerivedWithoutAwake"));
    ASSERT_NE(cache->GetMethod(kSlotAwake), nullptr);
    EXPECT_EQ(ScriptingMethodGetClass(cache->GetMethod(kSlotAwake)), TestClass("", "BaseWithPrivateAwake"));
    MonoScriptCache::Release(cache);
}

// The loading thread renews the caches of the scripts it reads while the main thread renews
// and drops others of the same class: every build of the class meets in one cache, and the
// counts come out even.
TEST_F(ScriptAssetsTest, RenewalsFromTwoThreadsMeetInOneCache)
{
    ScriptingClass klass = TestClass("", "OtherReceiver");
    const uint32_t key = HashScriptCacheKey(BuildScriptCacheKey(klass));
    ASSERT_EQ(FindScriptCache(key), nullptr);
    MonoScript* mainScript = m_Made.Make<MonoScript>();
    MonoScript* loadedScript = m_Made.Make<MonoScript>();
    for (MonoScript* script : {mainScript, loadedScript})
        script->Init("", "OtherReceiver", "", "Assembly-CSharp.dll", false);

    constexpr int kRounds = 3000;
    std::thread loading([&] {
        for (int i = 0; i < kRounds; ++i)
            loadedScript->AwakeOnLoadingThread();
    });
    for (int i = 0; i < kRounds; ++i)
    {
        mainScript->Awaken(AwakeMode::LoadedOnDemand);
        MonoScriptCache* extra = MonoScriptCache::Build(klass, false, nullptr);
        MonoScriptCache::RetainAndRegister(extra);
        MonoScriptCache::Release(extra);
    }
    loading.join();

    MonoScriptCache* cache = FindScriptCache(key);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(mainScript->GetScriptCache(), cache);
    EXPECT_EQ(loadedScript->GetScriptCache(), cache);
    EXPECT_EQ(cache->refCount.load(), 3);
    m_Made.DeleteAll();
    EXPECT_EQ(FindScriptCache(key), nullptr);
}
} // namespace

namespace
{
TEST_F(ScriptAssetsTest, ScriptComponentsWriteTheirScriptAndNameAfterTheBehaviourPart)
{
    MonoScript* script = ScriptFor("Receiver");
    MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
    behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
    behaviour->SetName("Loose");
    EXPECT_EQ(behaviour->GetName(), "Loose");

    std::vector<uint8_t> expected;
    AppendWord(expected, 0); // m_GameObject
    AppendWord(expected, 0);
    AppendWord(expected, 1); // m_Enabled, aligned
    AppendWord(expected, static_cast<uint32_t>(script->GetInstanceID()));
    AppendWord(expected, 0);
    AppendAlignedString(expected, "Loose");
    // The script's own fields follow the native part.
    const std::vector<uint8_t> written = WriteObjectBytes(*behaviour);
    ASSERT_GE(written.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + expected.size()), expected);

    // Reading makes the instance of the script that was read, so its fields come back too.
    MonoBehaviour* copy = m_Made.Make<MonoBehaviour>();
    ReadObjectBytes(*copy, written);
    EXPECT_EQ(copy->GetScript().GetInstanceID(), script->GetInstanceID());
    EXPECT_EQ(copy->GetScriptClass(), script->GetClass());
    EXPECT_NE(copy->GetInstance(), nullptr);
    EXPECT_EQ(WriteObjectBytes(*copy), written);
    EXPECT_TRUE(copy->SecondClassQuery());
    EXPECT_EQ(CastToMonoBehaviour(copy), copy);
}

TEST_F(ScriptAssetsTest, TrackedReferencesKeepOneWrapperWhileItLives)
{
    ScriptingClass klass = TestClass("", "Unrelated");
    ScriptingGCHandle slot = 0;
    ScriptingObject first = GetOrCreateTrackedReferenceWrapper(&slot, klass);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(slot, 0u);
    EXPECT_EQ(GetOrCreateTrackedReferenceWrapper(&slot, klass), first);
    ScriptingGCHandle* back;
    std::memcpy(&back, reinterpret_cast<char*>(first) + 16, sizeof(back));
    EXPECT_EQ(back, &slot);
    ScriptingGCHandleFree(slot);
    EXPECT_EQ(GetOrCreateTrackedReferenceWrapper(nullptr, klass), nullptr);
}
} // namespace

namespace
{
TEST_F(ScriptAssetsTest, TheObjectModelSeesScriptStatusesAndScriptCopies)
{
    MonoScript* missing = m_Made.Make<MonoScript>();
    missing->Init("", "NoSuchClass", "", "Assembly-CSharp.dll", false);
    missing->Awaken(AwakeMode::LoadedOnDemand);
    const struct
    {
        MonoScript* script;
        int32_t status;
    } cases[] = {{ScriptFor("Receiver"), kScriptStatusAddable},
                 {ScriptFor("Settings"), kScriptTypeScriptableObject},
                 {ScriptFor("AbstractScript"), kScriptStatusAbstract},
                 {missing, kScriptStatusNoClass},
                 {nullptr, kScriptStatusNoClass}};
    for (const auto& test : cases)
        EXPECT_EQ(MonoScriptGetStatus(test.script), test.status);
    EXPECT_EQ(MonoScriptGetScriptClassName(ScriptFor("Receiver")), "Receiver");
    EXPECT_EQ(CreateMonoScriptForClass(nullptr), nullptr);

    // A copy takes the source's script; without one, the source's class.
    MonoBehaviour* source = m_Made.Make<MonoBehaviour>();
    MonoBehaviourSetScript(source, ScriptFor("Receiver")->GetInstanceID());
    MonoBehaviour* loose = m_Made.Make<MonoBehaviour>();
    loose->SetScriptClass(TestClass("", "OtherReceiver"));
    for (MonoBehaviour* original : {source, loose})
    {
        MonoBehaviour* copy = m_Made.Make<MonoBehaviour>();
        MonoBehaviourTakeScriptOf(copy, original);
        EXPECT_EQ(copy->GetScript(), original->GetScript());
        EXPECT_EQ(MonoBehaviourGetScriptClass(copy), original->GetScriptClass());
        EXPECT_NE(copy->GetInstance(), nullptr);
        EXPECT_NE(copy->GetInstance(), original->GetInstance());
    }
}
} // namespace
