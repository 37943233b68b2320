// Script components read from a file carry their script's serialized fields: the managed
// instance is made while the behaviour is read (on the main thread or on the attached loading
// thread), the fields are read into it, and the script sees them in Awake.
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/Mono/ScriptObjectsFixture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <thread>



namespace loadedfields
{
// What the script saw in its Awake.
struct SeenInAwake
{
    int awakeCount = 0;
    int32_t number = 0;
    std::string text;
    std::vector<int32_t> values;
    int32_t targetInstanceID = 0;
};
SeenInAwake g_Seen;

struct LoadedFields : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(LoadedFields, KestoEngine::MonoBehaviour)
    int32_t number;
    lintra::String* text;
    lintra::List<int32_t>* values;
    KestoEngine::Component* target;

    void Awake()
    {
        ++g_Seen.awakeCount;
        g_Seen.number = number;
        g_Seen.text = text != nullptr ? ScriptingStringToUTF8(text) : "<null>";
        g_Seen.values.clear();
        for (int32_t i = 0; values != nullptr && i < values->get_Count(); ++i)
            g_Seen.values.push_back(values->get_Item(i));
        g_Seen.targetInstanceID = target != nullptr ? target->GetInstanceID() : 0;
    }
};

LINTRA_CLASS(LoadedFields, "Assembly-CSharp.dll", "", "LoadedFields", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(number, lintra::kFieldPublic)
    LINTRA_FIELD(text, lintra::kFieldPublic)
    LINTRA_FIELD(values, lintra::kFieldPublic)
    LINTRA_FIELD(target, lintra::kFieldPublic)
    LINTRA_METHOD(Awake, lintra::kMethodPrivate)
LINTRA_END()
} // namespace loadedfields

namespace
{
using loadedfields::g_Seen;
using loadedfields::LoadedFields;

// Path IDs of the scene file.
constexpr int32_t kScriptPath = 1;
constexpr int32_t kHolderPath = 2;
constexpr int32_t kHolderTransformPath = 3;
constexpr int32_t kBehaviourPath = 4;
constexpr int32_t kTargetPath = 5;
constexpr int32_t kTargetTransformPath = 6;

class LoadedScriptFieldsTest : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        // One manager for the rest of the process: a new one would hand out the same IDs again.
        if (GetPersistentManagerPtr() == nullptr)
            InitPersistentManager();
        m_Path = WriteScene();
        g_Seen = {};
    }

    void TearDown() override
    {
        PersistentManager& manager = GetPersistentManager();
        // Components before their game objects: whatever was loaded from the file as an asset.
        for (int32_t path : {kBehaviourPath, kHolderTransformPath, kTargetTransformPath, kHolderPath, kTargetPath,
                             kScriptPath})
        {
            if (Object* object = FindObjectByInstanceID(IDOf(path)))
                DeleteObject(object);
        }
        // Level objects belong to no file: removed by their IDs, components first.
        for (int32_t index : {3, 2, 5, 1, 4, 0})
        {
            if (m_LevelIDs[index] != 0)
                DeleteObject(FindObjectByInstanceID(m_LevelIDs[index]));
        }
        manager.CloseFile(m_Path);
        ScriptObjectsTest::TearDown();
    }

    // A live scene written by the engine's writer: "Holder" with the script component whose
    // fields hold 42, "from the file", [3, 1, 4] and the transform of "Target".
    std::string WriteScene()
    {
        GameObject* holder = MakeGameObject("Holder");
        GameObject* target = MakeGameObject("Target");
        MonoBehaviour* behaviour = AddScript(*holder, "LoadedFields");
        auto* instance = static_cast<LoadedFields*>(behaviour->GetInstance());
        instance->number = 42;
        instance->text = lintra::NewStringUTF8("from the file");
        instance->values = lintra::List<int32_t>::New();
        for (int32_t value : {3, 1, 4})
            instance->values->Add(value);
        instance->target = static_cast<KestoEngine::Component*>(GetOrCreateScriptingWrapper(target->GetTransform()));

        SerializedFileWriter writer;
        writer.AddObject(kScriptPath, *ScriptFor("LoadedFields"));
        writer.AddObject(kHolderPath, *holder);
        writer.AddObject(kHolderTransformPath, *holder->GetTransform());
        writer.AddObject(kBehaviourPath, *behaviour);
        writer.AddObject(kTargetPath, *target);
        writer.AddObject(kTargetTransformPath, *target->GetTransform());
        const std::vector<uint8_t> bytes = writer.Write();
        m_Directory.WriteFile("level0", std::string(bytes.begin(), bytes.end()));
        return m_Directory / "level0";
    }

    int32_t IDOf(int32_t pathID) { return GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, pathID); }

    TemporaryDirectory m_Directory;
    std::string m_Path;
    // The scene's objects by path ID order once it is read as a level.
    int32_t m_LevelIDs[6] = {};
};

// The values the scene was written with.
void ExpectWrittenValues(const loadedfields::SeenInAwake& seen, int32_t targetID)
{
    EXPECT_EQ(seen.number, 42);
    EXPECT_EQ(seen.text, "from the file");
    EXPECT_EQ(seen.values, (std::vector<int32_t>{3, 1, 4}));
    EXPECT_NE(seen.targetInstanceID, 0);
    EXPECT_EQ(seen.targetInstanceID, targetID);
}

// A scene is read as a level is: on the loading thread (attached to the runtime as the player
// attaches it), with IDs of its own, then awakened on the main thread from the awake queue.
TEST_F(LoadedScriptFieldsTest, AScriptReadOnTheLoadingThreadSeesItsFieldsInAwake)
{
    PersistentManager& manager = GetPersistentManager();
    const int32_t localIDs[] = {kScriptPath, kHolderPath, kHolderTransformPath, kBehaviourPath, kTargetPath,
                                kTargetTransformPath};
    LoadAwakeQueue queue(kMemSerialization);
    std::thread loader([&] {
        AttachLoadingThreadToScripting();
        manager.LoadFileCompletelyThreaded(m_Path, localIDs, m_LevelIDs, 6, true, nullptr);
        manager.Lock();
        manager.ExtractAwakeQueue(queue);
        manager.Unlock();
        DetachLoadingThreadFromScripting();
    });
    loader.join();
    RegisterLoadedObjectIDs(queue);
    PersistentManager::AwakeQueueAfterLoad(queue);

    auto* behaviour = static_cast<MonoBehaviour*>(FindObjectByInstanceID(m_LevelIDs[3]));
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(behaviour->GetScriptClass(), TestClass("", "LoadedFields"));
    EXPECT_EQ(behaviour->GetScript().GetInstanceID(), m_LevelIDs[0]);
    EXPECT_TRUE(behaviour->DidAwake());
    EXPECT_EQ(g_Seen.awakeCount, 1);
    ExpectWrittenValues(g_Seen, m_LevelIDs[5]);
}

// An asset read on demand on the main thread: its game object is never active, so no Awake,
// but the instance holds what the file says.
TEST_F(LoadedScriptFieldsTest, AScriptLoadedOnDemandHoldsItsFields)
{
    const int32_t behaviourID = IDOf(kBehaviourPath);
    auto* behaviour = static_cast<MonoBehaviour*>(DereferenceInstanceID(behaviourID));
    ASSERT_NE(behaviour, nullptr);
    auto* instance = static_cast<LoadedFields*>(behaviour->GetInstance());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(behaviour->GetScript().GetInstanceID(), IDOf(kScriptPath));
    EXPECT_EQ(g_Seen.awakeCount, 0);
    instance->Awake();
    ExpectWrittenValues(g_Seen, IDOf(kTargetTransformPath));
}
} // namespace
