#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
void WriteFile(const TemporaryDirectory& directory, const std::string& name, const std::vector<uint8_t>& bytes)
{
    directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> FileWithExternals(const std::vector<std::string>& paths)
{
    SerializedFileLayout layout;
    for (const std::string& path : paths)
    {
        ExternalReference external;
        external.path = path;
        layout.externals.push_back(external);
    }
    return BuildSerializedFile(layout);
}
} // namespace

TEST(PersistentManager, WrittenFileLoadsThroughPPtrOnceWithItsValues)
{
    TemporaryDirectory directory;
    const std::string path = directory / "sharedassets0.assets";
    WriteFile(directory, "sharedassets0.assets", WriteSampleHierarchy());
    PersistentManager& manager = GetPersistentManager();

    const int32_t rootID = manager.GetInstanceIDFromPathAndFileID(path, 1);
    EXPECT_GT(rootID, 0);
    EXPECT_EQ(rootID % 2, 0);
    PPtr<Object> reference(rootID);
    SampleAsset* root = static_cast<SampleAsset*>(static_cast<Object*>(reference));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetInstanceID(), rootID);
    EXPECT_TRUE(root->IsPersistent());
    EXPECT_EQ(root->m_Name, "Root");
    EXPECT_EQ(root->m_LocalScale.z, 2.0f);
    EXPECT_EQ(root->m_AwakeCount, 1);
    EXPECT_EQ(root->m_LastAwakeMode, AwakeMode::LoadedOnDemand);
    EXPECT_EQ(static_cast<Object*>(reference), root);
    EXPECT_EQ(root->m_AwakeCount, 1);

    // References inside the file became the instance IDs of their targets, which load on use.
    ASSERT_EQ(root->m_Children.size(), 2u);
    EXPECT_EQ(root->m_Children[0].GetInstanceID(), manager.GetInstanceIDFromPathAndFileID(path, 2));
    SampleAsset* left = static_cast<SampleAsset*>(static_cast<Object*>(root->m_Children[0]));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->m_Name, "Left");
    EXPECT_EQ(left->m_Father.GetInstanceID(), rootID);

    // Reload over a changed object restores it; an object stored nowhere cannot be reloaded.
    root->m_Name = "Changed";
    EXPECT_TRUE(manager.ReloadFromDisk(*root));
    EXPECT_EQ(root->m_Name, "Root");
    SampleAsset* loose = NewEngineObject<SampleAsset>(AwakeMode::CreatedFromCode, kMemBaseObject);
    ConsoleCapture console;
    EXPECT_FALSE(manager.ReloadFromDisk(*loose));
    EXPECT_TRUE(console.Contains("Trying to reload asset from disk that is not stored on disk"));

    // Unloaded, the same ID reads again; destroyed, it is gone from the file and its mapping.
    const int32_t leftID = left->GetInstanceID();
    {
        ObjectRegistryAutoLock lock;
        DeleteObjectLocked(left);
    }
    Object* reread = manager.LoadObject(leftID);
    ASSERT_NE(reread, nullptr);
    DeleteObject(reread);
    EXPECT_EQ(manager.LoadObject(leftID), nullptr);
    EXPECT_FALSE(manager.GetStreamByPath(path)->HasObject(2));
    DeleteObject(loose);
    DeleteObject(root);
    manager.CloseFile(path);
}

TEST(PersistentManager, PathNamesIgnoreLetterCaseAndKeepTheFirstForm)
{
    PathNamePersistentManager manager(2);
    EXPECT_EQ(manager.InsertPathName("Data/Level1", false), -1);
    EXPECT_EQ(manager.GetFileCount(), 0u);
    const int32_t index = manager.InsertPathName("Data/Level1", true);
    EXPECT_EQ(manager.InsertPathName("data/level1", false), index);
    EXPECT_EQ(manager.PathIDToPathName(index), "Data/Level1");
    EXPECT_EQ(manager.InsertPathName("Data/Level2", true), index + 1);
    for (const char* name : {"Library/Kesto Default Resources", "library/kesto_web_old", "LIBRARY/KESTO EDITOR RESOURCES"})
        EXPECT_TRUE(IsReservedBuiltinFileName(name)) << name;
    EXPECT_FALSE(IsReservedBuiltinFileName("library/kesto default resources2"));
}

TEST(PersistentManager, RemapsKeepTheFirstTargetAndFallBackToTheBaseDirectory)
{
    TemporaryDirectory directory;
    WriteFile(directory, "real.assets", WriteSampleHierarchy());
    const std::string savedBase = GetBaseDirectory();
    SetBaseDirectory(directory.Path());
    PathNamePersistentManager manager(2);
    manager.SetPathRemap("Real.Assets", directory / "missing.assets");
    manager.SetPathRemap("real.assets", directory / "real.assets");
    EXPECT_EQ(manager.RemapToAbsolutePath("REAL.assets"), directory / "missing.assets");
    manager.Lock();
    EXPECT_EQ(manager.GetStreamByPath("real.assets"), nullptr);
    manager.SetPathRemap("real.assets", "");
    EXPECT_NE(manager.GetStreamByPath("real.assets"), nullptr);
    manager.Unlock();
    SetBaseDirectory(savedBase);
}

TEST(PersistentManager, ExternalsGetLocalNumbersBothWays)
{
    TemporaryDirectory directory;
    WriteFile(directory, "main", FileWithExternals({"a", "b"}));
    PathNamePersistentManager manager(2);
    manager.Lock();
    ASSERT_NE(manager.GetStreamByPath(directory / "main"), nullptr);
    manager.Unlock();
    const int32_t self = manager.InsertPathName(directory / "main", false);
    const int32_t a = manager.InsertPathName("a", false);
    const int32_t b = manager.InsertPathName("b", false);
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    EXPECT_EQ(manager.GetLocalFileID(self, self), 0);
    EXPECT_EQ(manager.GetLocalFileID(self, a), 1);
    EXPECT_EQ(manager.GetLocalFileID(self, b), 2);
    EXPECT_EQ(manager.GetGlobalFileIndex(self, 0), self);
    EXPECT_EQ(manager.GetGlobalFileIndex(self, 1), a);
    EXPECT_EQ(manager.GetGlobalFileIndex(self, 2), b);
}

TEST(PersistentManager, CompanionImagesAndBuiltinFiles)
{
    TemporaryDirectory directory;
    SerializedFileLayout layout;
    layout.engineVersion = "not this engine";
    layout.objects.resize(1);
    layout.objects[0].pathID = 1;
    layout.objects[0].classID = SampleAsset::kClassID;
    // An empty sample: name, position, rotation, scale, values, father, children.
    layout.objects[0].data.assign(4 + 12 + 16 + 12 + 4 + 8 + 4, 0);
    WriteFile(directory, "builtin", BuildSerializedFile(layout));
    directory.WriteFile("builtin.resS", "streamed");
    PathNamePersistentManager manager(2);
    manager.SetPathRemap("Library/Kesto Default Resources", directory / "builtin");
    manager.Lock();
    ObjectFile* file = manager.GetStreamByPath("Library/Kesto Default Resources");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetResourceImages()[0], nullptr);
    EXPECT_EQ(file->GetResourceImages()[1], nullptr);
    ASSERT_NE(file->GetResourceImages()[2], nullptr);
    EXPECT_EQ(file->GetResourceImages()[2]->GetPath(), directory / "builtin.resS");
    Object* object = nullptr;
    file->ReadObject(1, 0, ObjectCreationMode::Default, true, nullptr, object);
    manager.Unlock();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetHideFlags(), 0xF);
    DeleteObject(object);
}

TEST(PersistentManager, MemoryFilesStayWhenDiskFilesUnloadAndNameOnlySafeExternals)
{
    TemporaryDirectory directory;
    WriteFile(directory, "disk", WriteSampleHierarchy());
    MemoryFileBlocks bundle(FileWithExternals({"../secret", "/etc/passwd", "sharedassets1.assets"}));
    PathNamePersistentManager manager(2);
    {
        ConsoleCapture console;
        ASSERT_TRUE(manager.LoadMemoryFile("CAB-bundle", bundle.Blocks(), 0, bundle.Size()));
        EXPECT_EQ(console.Prints().size(), 1u) << console.Text();
        EXPECT_TRUE(console.Contains("'../secret'"));
    }
    const int32_t bundleIndex = manager.InsertPathName("CAB-bundle", false);
    EXPECT_EQ(manager.GetGlobalFileIndex(bundleIndex, 1), -1);
    EXPECT_EQ(manager.GetGlobalFileIndex(bundleIndex, 2), -1);
    EXPECT_EQ(manager.GetGlobalFileIndex(bundleIndex, 3), manager.InsertPathName("sharedassets1.assets", false));
    EXPECT_EQ(manager.InsertPathName("/etc/passwd", false), -1);
    EXPECT_TRUE(manager.IsMemoryFile("CAB-bundle"));

    manager.Lock();
    ASSERT_NE(manager.GetStreamByPath(directory / "disk"), nullptr);
    manager.Unlock();
    ConsoleCapture console;
    manager.UnloadNonMemoryStreams();
    EXPECT_TRUE(console.Contains(
        "Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n"));
    EXPECT_FALSE(manager.IsStreamOpen(directory / "disk"));
    EXPECT_TRUE(manager.IsStreamOpen("CAB-bundle"));
    manager.CloseFile("CAB-bundle");
    EXPECT_FALSE(manager.IsMemoryFile("CAB-bundle"));
    EXPECT_FALSE(manager.IsStreamOpen("CAB-bundle"));
}

TEST(PersistentManager, CorruptedFileStaysClosedAndMissingObjectsLoadAsNull)
{
    TemporaryDirectory directory;
    std::vector<uint8_t> bytes = WriteSampleHierarchy();
    bytes[28] = 0x7F; // inside the object count
    WriteFile(directory, "broken", bytes);
    WriteFile(directory, "good", WriteSampleHierarchy());
    PersistentManager& manager = GetPersistentManager();
    {
        ConsoleCapture console;
        EXPECT_EQ(manager.LoadObject(manager.GetInstanceIDFromPathAndFileID(directory / "broken", 1)), nullptr);
        EXPECT_TRUE(console.Contains("because it is corrupted."));
        EXPECT_FALSE(manager.IsStreamOpen(directory / "broken"));
    }
    const int32_t absent = manager.GetInstanceIDFromPathAndFileID(directory / "good", 99);
    EXPECT_EQ(manager.LoadObject(absent), nullptr);
    EXPECT_TRUE(manager.IsStreamOpen(directory / "good"));
    const int32_t nowhere = manager.GetInstanceIDFromPathAndFileID(directory / "nowhere", 1);
    EXPECT_GT(nowhere, 0);
    EXPECT_EQ(nowhere % 2, 0);
    EXPECT_EQ(manager.LoadObject(nowhere), nullptr);
    EXPECT_FALSE(manager.IsObjectAvailable(nowhere));
    EXPECT_TRUE(manager.IsObjectAvailable(manager.GetInstanceIDFromPathAndFileID(directory / "good", 1)));
    EXPECT_EQ(manager.GetSerializedClassID(directory / "good", 2), SampleAsset::kClassID);
    EXPECT_EQ(manager.GetSerializedClassID(directory / "good", 99), -1);
    manager.CloseFile(directory / "good");
}

TEST(PersistentManager, FileReferencesConvertRelativeToTheFileBeingRead)
{
    TemporaryDirectory directory;
    WriteFile(directory, "current", FileWithExternals({"other"}));
    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    ASSERT_NE(manager.GetStreamByPath(directory / "current"), nullptr);
    const int32_t current = manager.InsertPathName(directory / "current", false);
    const int32_t other = manager.InsertPathName("other", false);
    EXPECT_EQ(manager.FileReferenceToInstanceID(0, 5), 0) << "no file on the loading stack";

    manager.PushLoading(current);
    EXPECT_EQ(manager.FileReferenceToInstanceID(0, 5), manager.GetRemapper().LocalToInstanceID(current, 5));
    EXPECT_EQ(manager.FileReferenceToInstanceID(1, 5), manager.GetRemapper().LocalToInstanceID(other, 5));
    EXPECT_EQ(manager.FileReferenceToInstanceID(3, 0), 0);
    EXPECT_EQ(manager.FileReferenceToInstanceID(2, 5), 0);

    // An object of a file not referenced yet adds one external, once.
    const int32_t foreign = manager.GetInstanceIDFromPathAndFileID(directory / "third", 8);
    const FileReference first = manager.InstanceIDToFileReference(foreign);
    const FileReference again = manager.InstanceIDToFileReference(foreign);
    EXPECT_EQ(first.fileID, 2);
    EXPECT_EQ(first.pathID, 8);
    EXPECT_EQ(again.fileID, 2);
    EXPECT_EQ(manager.GetStreamByPath(directory / "current")->GetExternals().size(), 2u);
    EXPECT_EQ(manager.GetStreamByPath(directory / "current")->GetExternals()[1].path, directory / "third");
    const FileReference own = manager.InstanceIDToFileReference(manager.GetRemapper().LocalToInstanceID(current, 4));
    EXPECT_EQ(own.fileID, 0);
    EXPECT_EQ(own.pathID, 4);
    manager.PopLoading();
    manager.Unlock();
    manager.CloseFile(directory / "current");
}

TEST(PersistentManager, LoadsFromTwoThreadsGiveOneObjectPerID)
{
    TemporaryDirectory directory;
    SerializedFileWriter writer;
    std::vector<SampleAsset*> sources;
    constexpr int kCount = 64;
    for (int i = 0; i < kCount; ++i)
    {
        sources.push_back(new SampleAsset(kMemBaseObject, ObjectCreationMode::Default));
        sources.back()->SetInstanceID(-2 * (i + 1000));
        sources.back()->m_Values = {i};
        writer.AddObject(i + 1, *sources.back());
    }
    WriteFile(directory, "many", writer.Write());
    for (SampleAsset* source : sources)
        delete source;

    PersistentManager& manager = GetPersistentManager();
    std::vector<int32_t> ids;
    for (int i = 0; i < kCount; ++i)
        ids.push_back(manager.GetInstanceIDFromPathAndFileID(directory / "many", i + 1));
    std::vector<Object*> forward(kCount), backward(kCount);
    ConsoleCapture console;
    std::thread other([&] {
        for (int i = kCount - 1; i >= 0; --i)
            backward[i] = manager.LoadObject(ids[i]);
    });
    for (int i = 0; i < kCount; ++i)
        forward[i] = manager.LoadObject(ids[i]);
    other.join();
    EXPECT_FALSE(console.Contains("lock taken while a later lock is held"));
    for (int i = 0; i < kCount; ++i)
    {
        ASSERT_NE(forward[i], nullptr);
        EXPECT_EQ(forward[i], backward[i]);
        EXPECT_EQ(static_cast<SampleAsset*>(forward[i])->m_Values, std::vector<int32_t>{i});
        EXPECT_EQ(FindObjectByInstanceID(ids[i]), forward[i]);
        DeleteObject(forward[i]);
    }
    manager.CloseFile(directory / "many");
}

TEST(FormerFieldNameRegistry, HoldsTheRenamesOfTheEngineClasses)
{
    FormerFieldNameRegistry* registry = GetFormerFieldNameRegistry();
    ASSERT_NE(registry, nullptr);
    for (const RenamedField& row : kEngineRenamedFields)
        RegisterRenamedFieldsOfClass(row.className);
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
    const auto& map = registry->GetMap();
    EXPECT_EQ(map.size(), std::size(kEngineRenamedFields));
    const auto camera = map.find({"Camera", "orthographic"});
    ASSERT_NE(camera, map.end());
    EXPECT_EQ(camera->second.size(), 1u);
    EXPECT_EQ(map.count({"SkinnedMeshRenderer", "m_Mesh"}), 1u);
    EXPECT_EQ(map.count({"SkinnedMeshRenderer", "m_DisableAnimationWhenOffscreen"}), 1u);
    EXPECT_EQ(map.count({"MeshFilter", "m_Mesh"}), 1u);
    EXPECT_STREQ(*map.find({"PhysicsManager", "m_BounceThreshold"})->second.begin(), "m_BounceTreshold");
}
