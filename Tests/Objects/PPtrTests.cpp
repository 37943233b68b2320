#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Objects/TaggedObjectRef.h"
#include "Tests/Objects/FakeScriptingRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A stand-in PersistentManager that "loads" by creating a registered transform under the
// asked ID, and counts its calls.
std::vector<int32_t> g_LoadRequests;

const PersistentManagerHooks kLoadingHooks = {
    [](int32_t instanceID) -> Object* {
        g_LoadRequests.push_back(instanceID);
        if (instanceID == 9999)
            return nullptr;
        return ClassRegistry::CreateObject(4, instanceID, kMemBaseObject, ObjectCreationMode::Default);
    },
    nullptr,
    [](int32_t instanceID) { return instanceID == 2468; },
    nullptr,
    [](int32_t instanceID) { return FileReference{instanceID == 0 ? 0 : 1, instanceID / 2}; },
    [](FileReference reference) { return reference.pathID * 2; },
    nullptr,
};

class References : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_LoadRequests.clear();
        SetPersistentManagerHooks(&kLoadingHooks);
    }
    void TearDown() override
    {
        SetPersistentManagerHooks(nullptr);
        for (const int32_t id : {2468, 2470})
            DeleteObject(FindObjectByInstanceID(id));
    }
};
} // namespace

TEST_F(References, NullAndRunTimeIDsNeverReachThePersistentManager)
{
    Object* gone = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    const int32_t goneID = gone->GetInstanceID();
    DeleteObject(gone);
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>()), nullptr);
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(goneID)), nullptr);
    EXPECT_EQ(LoadObjectByInstanceID(-4), nullptr);
    EXPECT_TRUE(g_LoadRequests.empty());
}

TEST_F(References, DereferenceFindsLoadedObjectsAndLoadsTheOthers)
{
    Object* live = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    const PPtr<Transform> toLive(live->GetInstanceID());
    EXPECT_EQ(static_cast<Object*>(static_cast<Transform*>(toLive)), live);
    EXPECT_TRUE(g_LoadRequests.empty());

    const PPtr<Transform> toFile(2468);
    Transform* loaded = toFile;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 2468);
    EXPECT_EQ(static_cast<Transform*>(toFile), loaded);
    EXPECT_EQ(g_LoadRequests, std::vector<int32_t>{2468});

    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(9999)), nullptr);
    EXPECT_TRUE(IsInstanceIDAvailable(2468));
    DeleteObject(live);
}

TEST_F(References, PPtrDoesNoClassCheckButTheWrapperConversionDoes)
{
    FakeScriptingRuntime runtime;
    Object* mesh = ClassRegistry::CreateObject(43, 0, kMemBaseObject, ObjectCreationMode::Default);
    // The resolution a PPtr<Texture> runs finds the mesh: nothing checks the class there.
    const PPtr<BareClass<27>> wrongType(mesh->GetInstanceID());
    EXPECT_EQ(DereferenceInstanceID(wrongType.GetInstanceID()), mesh);

    FakeWrapper wrapper{mesh->GetInstanceID(), nullptr};
    EXPECT_EQ(ScriptingObjectToObjectOfClass(AsWrapper(wrapper), 27), nullptr);
    EXPECT_EQ(ScriptingObjectToObjectOfClass(AsWrapper(wrapper), 43), mesh);
    EXPECT_EQ(ScriptingObjectTo<NamedObject>(AsWrapper(wrapper)), mesh);

    // The cached pointer passes the same class test.
    FakeWrapper cached{mesh->GetInstanceID(), mesh};
    EXPECT_EQ(ScriptingObjectToObjectOfClass(AsWrapper(cached), 27), nullptr);
    EXPECT_EQ(ScriptingObjectToObjectOfClass(AsWrapper(cached), 43), mesh);
    DeleteObject(mesh);
}

TEST_F(References, WrapperConversionsAnswerNullOrRaise)
{
    FakeScriptingRuntime runtime;
    Object* transform = ClassRegistry::CreateObject(224, 0, kMemBaseObject, ObjectCreationMode::Default);
    FakeWrapper live{transform->GetInstanceID(), nullptr};
    FakeWrapper noID{0, transform};
    FakeWrapper fromFile{2470, nullptr};

    EXPECT_EQ(ScriptingObjectToTransform(nullptr), nullptr);
    EXPECT_EQ(ScriptingObjectToTransform(AsWrapper(noID)), nullptr);
    EXPECT_EQ(ScriptingObjectToTransformOrThrow(AsWrapper(live)), transform);
    EXPECT_EQ(ScriptingObjectToCamera(AsWrapper(live)), nullptr);
    EXPECT_EQ(FakeScriptingRuntime::s_NullReferencesRaised, 0);
    EXPECT_NE(ScriptingObjectToTransform(AsWrapper(fromFile)), nullptr);
    EXPECT_EQ(GetWrapperInstanceID(AsWrapper(fromFile)), 2470);
    EXPECT_EQ(GetWrapperInstanceID(nullptr), 0);

    DeleteObject(transform);
    EXPECT_EQ(ScriptingObjectToTransform(AsWrapper(live)), nullptr);
    EXPECT_EQ(ScriptingObjectToTransformOrThrow(AsWrapper(live)), nullptr);
    EXPECT_EQ(ScriptingObjectToCameraOrThrow(AsWrapper(live)), nullptr);
    EXPECT_EQ(FakeScriptingRuntime::s_NullReferencesRaised, 2);
}

TEST_F(References, TaggedReferenceResolvesInPlaceOnce)
{
    TaggedObjectRef tagged;
    tagged.SetInstanceID(2468);
    EXPECT_EQ(tagged.GetWord(), uintptr_t{2468 | 1});
    EXPECT_EQ(tagged.GetInstanceID(), 2468);
    EXPECT_FALSE(tagged.IsResolved());
    EXPECT_TRUE(g_LoadRequests.empty());

    Object* first = tagged.Resolve();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(tagged.IsResolved());
    EXPECT_EQ(tagged.GetWord(), reinterpret_cast<uintptr_t>(first));
    EXPECT_EQ(tagged.Resolve(), first);
    EXPECT_EQ(g_LoadRequests, std::vector<int32_t>{2468});
    EXPECT_EQ(tagged.GetInstanceID(), 2468);
}

TEST_F(References, TaggedReferenceKeepsNegativeIDsAndNullResults)
{
    TaggedObjectRef runTime;
    runTime.SetInstanceID(-10002);
    EXPECT_EQ(runTime.GetInstanceID(), -10002);
    EXPECT_EQ(runTime.Resolve(), nullptr);
    EXPECT_TRUE(runTime.IsNull());
    EXPECT_EQ(runTime.GetInstanceID(), 0);

    TaggedObjectRef none;
    none.SetInstanceID(0);
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Resolve(), nullptr);
}

TEST_F(References, FileReferenceConversionsGoThroughThePersistentManager)
{
    const FileReference reference = InstanceIDToFileReference(20);
    EXPECT_EQ(reference.fileID, 1);
    EXPECT_EQ(reference.pathID, 10);
    EXPECT_EQ(FileReferenceToInstanceID(reference), 20);

    SetPersistentManagerHooks(nullptr);
    EXPECT_EQ(InstanceIDToFileReference(20).pathID, 0);
    EXPECT_EQ(FileReferenceToInstanceID(reference), 0);
}
