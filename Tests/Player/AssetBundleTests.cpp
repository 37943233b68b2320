#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/AssetBundleLoading.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/AssetBundleFixtures.h"
#include "Tests/Player/ResourceTestSupport.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace asset_bundle_tests
{
using Lines = std::vector<std::string>;

// Every reference the remap visits, each moved by 1000.
struct RecordingRemap : GenerateIDFunctor
{
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> visited;
};

void FillBundle(AssetBundle& bundle)
{
    bundle.SetName("tools");
    bundle.GetPreloadTable() = {PPtr<Object>(11), PPtr<Object>(12)};
    bundle.GetContainer().emplace("hammer", AssetInfo{0, 2, PPtr<Object>(11)});
    bundle.GetContainer().emplace("hammer", AssetInfo{1, 1, PPtr<Object>(12)});
    bundle.GetMainAssetInfo() = AssetInfo{0, 1, PPtr<Object>(13)};
    AssetBundleScriptInfo script;
    script.className.text = "Swing";
    script.nameSpace.text = "Tools";
    script.assemblyName.text = "Assembly-CSharp.dll";
    script.hash = 0xABCD0123u;
    bundle.GetScriptCompatibility() = {script};
    bundle.GetClassCompatibility() = {{1, 0x11u}, {4, 0x44u}};
    bundle.SetRuntimeCompatibility(7);
}

TEST(AssetBundleLayout, FieldsRoundTripThroughWriteReadAndRemap)
{
    AssetBundle written(kMemBaseObject, ObjectCreationMode::Default);
    FillBundle(written);
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    // Name (4 + 8), table (4 + 16), container (4 + 2 * (4 + 8 + 16)), main asset 16, scripts
    // (4 + 12 + 12 + 24 + 4), classes (4 + 16), runtime 4.
    EXPECT_EQ(bytes.size(), 12u + 20u + 60u + 16u + 56u + 20u + 4u);

    AssetBundle read(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetName(), "tools");
    EXPECT_EQ(read.GetPreloadTable(), written.GetPreloadTable());
    ASSERT_EQ(read.GetContainer().size(), 2u);
    auto entry = read.GetContainer().begin();
    EXPECT_EQ(entry->second.asset.GetInstanceID(), 11);
    EXPECT_EQ((++entry)->second.preloadIndex, 1);
    EXPECT_EQ(read.GetMainAssetInfo().asset.GetInstanceID(), 13);
    ASSERT_EQ(read.GetScriptCompatibility().size(), 1u);
    EXPECT_EQ(read.GetScriptCompatibility()[0].nameSpace.text, "Tools");
    EXPECT_EQ(read.GetScriptCompatibility()[0].hash, 0xABCD0123u);
    EXPECT_EQ(read.GetClassCompatibility(), written.GetClassCompatibility());
    EXPECT_EQ(read.GetRuntimeCompatibility(), 7u);

    RecordingRemap remap;
    PPtrRemapper remapper(kTransferNoFlags, true, remap);
    read.VirtualTransferRemap(remapper);
    EXPECT_EQ(remap.visited, (std::vector<int32_t>{11, 12, 11, 12, 13}));
    EXPECT_EQ(read.GetMainAssetInfo().asset.GetInstanceID(), 1013);
    EXPECT_EQ(read.GetContainer().begin()->first, "hammer");
}

TEST(AssetBundleLayout, DataEndingBeforeTheLastFieldLeavesTheRuntimeMarkZero)
{
    AssetBundle written(kMemBaseObject, ObjectCreationMode::Default);
    FillBundle(written);
    std::vector<uint8_t> bytes = WriteObjectBytes(written);
    bytes.resize(bytes.size() - 4);
    AssetBundle read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(read.GetRuntimeCompatibility(), 1u);
    EXPECT_EQ(read.GetHideFlags(), AssetBundle::kFactoryHideFlags);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetRuntimeCompatibility(), 0u);
    EXPECT_EQ(read.GetClassCompatibility().size(), 2u);
}

TEST(AssetBundleLayout, TypeTreeFollowsTheStoredOrder)
{
    AssetBundle bundle(kMemBaseObject, ObjectCreationMode::Default);
    const Lines root = DescribeTypeTreeChildren(bundle);
    ASSERT_EQ(root.size(), 8u);
    EXPECT_EQ(root[0], "Base AssetBundle -1 0x0 v3");
    const char* const names[] = {"m_Name string", "m_PreloadTable vector", "m_Container map", "m_MainAsset AssetInfo",
                                 "m_ScriptCompatibility vector", "m_ClassCompatibility vector",
                                 "m_RuntimeCompatibility unsigned int"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(root[i + 1].rfind(names[i], 0), 0u) << root[i + 1];
    const Lines info = DescribeTypeTreeChildren(bundle, "m_MainAsset");
    // Each list starts with the node itself.
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[1].rfind("preloadIndex int 4", 0), 0u);
    EXPECT_EQ(info[3].rfind("asset PPtr<Object> 8", 0), 0u);
    const Lines pair = DescribeTypeTreeChildren(bundle, "m_Container.Array.data");
    ASSERT_EQ(pair.size(), 3u);
    EXPECT_EQ(pair[0].rfind("data pair", 0), 0u);
    EXPECT_EQ(pair[1].rfind("first string", 0), 0u);
    EXPECT_EQ(pair[2].rfind("second AssetInfo", 0), 0u);
    const Lines script = DescribeTypeTreeChildren(bundle, "m_ScriptCompatibility.Array.data");
    ASSERT_EQ(script.size(), 5u);
    EXPECT_EQ(script[0].rfind("data AssetBundleScriptInfo", 0), 0u);
    EXPECT_EQ(script[3].rfind("assemblyName string", 0), 0u);
    EXPECT_EQ(script[4].rfind("hash unsigned int 4", 0), 0u);
    const Lines classes = DescribeTypeTreeChildren(bundle, "m_ClassCompatibility.Array.data");
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[1].rfind("first int 4", 0), 0u);
}

// A finished download held as the web request holds it.
class DownloadedContainer
{
public:
    explicit DownloadedContainer(const std::vector<uint8_t>& container) : m_Reader(new WebFileReader(nullptr, 0, 0))
    {
        m_Reader->AddRef();
        m_Reader->FeedDownloadedData(container.data(), container.size(), true);
        m_Reader->WaitForWorker();
    }
    ~DownloadedContainer() { m_Reader->Release(); }
    DownloadedContainer(const DownloadedContainer&) = delete;
    DownloadedContainer& operator=(const DownloadedContainer&) = delete;
    WebFileReader* get() const { return m_Reader; }

private:
    WebFileReader* m_Reader;
};

std::vector<WebFileInnerFile> NamedFiles(const std::vector<std::string>& names)
{
    std::vector<WebFileInnerFile> files;
    for (const std::string& name : names)
        files.push_back({name, WriteCrateBundleFile()});
    return files;
}

class AssetBundleTest : public ResourceObjectsTest
{
protected:
    void SetUp() override
    {
        ResourceObjectsTest::SetUp();
        m_PreviousSettings = GetGlobalManagerIfExists(kBuildSettingsSlot);
        m_Settings = static_cast<BuildSettings*>(Make(BuildSettings::kClassID, false));
        SetGlobalManager(kBuildSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        for (int32_t instanceID : m_OpenIDs)
            if (Object* bundle = FindObjectByInstanceID(instanceID))
                static_cast<AssetBundle*>(bundle)->Unload(true);
        SetGlobalManager(kBuildSettingsSlot, m_PreviousSettings);
        ResourceObjectsTest::TearDown();
    }

    AssetBundle* Open(const DownloadedContainer& download, bool check = true)
    {
        AssetBundle* bundle = OpenAssetBundle(download.get(), "http://localhost/crate.kesto3d", check);
        if (bundle != nullptr)
        {
            m_OpenIDs.push_back(bundle->GetInstanceID());
        }
        return bundle;
    }

    int32_t IDOf(int32_t pathID)
    {
        return GetPersistentManager().GetInstanceIDFromPathAndFileID(kCrateBundleFileName, pathID);
    }

    BuildSettings* m_Settings = nullptr;
    Object* m_PreviousSettings = nullptr;
    std::vector<int32_t> m_OpenIDs;
};

TEST_F(AssetBundleTest, ContainersOpenByTheNamesOfTheirFiles)
{
    struct Case
    {
        std::vector<std::string> names;
        bool opens;
    };
    const Case cases[] = {
        {{"CustomAssetBundle-7"}, true},
        {{"BuildPlayer-Level"}, true},
        {{"CAB-only"}, true},
        {{"sharedassets", "BuildPlayer-Level"}, true},
        {{"readme", "CAB-2"}, false},
        {{"xCAB-1"}, false},
        {{}, false},
    };
    for (const Case& c : cases)
    {
        std::string label;
        for (const std::string& name : c.names)
            label += name + " ";
        SCOPED_TRACE(label);
        ResourceLogCapture log;
        DownloadedContainer download(WriteWebFile(NamedFiles(c.names)));
        AssetBundle* bundle = Open(download);
        EXPECT_EQ(bundle != nullptr, c.opens);
        EXPECT_EQ(log.Count("The kesto3d file is not a valid asset bundle."), c.opens ? 0 : 1);
        if (bundle != nullptr)
            bundle->Unload(true);
        for (const std::string& name : c.names)
            EXPECT_FALSE(GetPersistentManager().IsStreamOpen(name)) << name;
    }
}

TEST_F(AssetBundleTest, ASecondAskGivesTheSameBundleAndTheSameFilesAreRefusedUntilUnloaded)
{
    DownloadedContainer first(WriteCrateBundle());
    AssetBundle* bundle = Open(first);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetInstanceID(), IDOf(1));
    EXPECT_EQ(first.get()->GetOwningBundle(), bundle->GetInstanceID());
    EXPECT_EQ(bundle->GetReader(), first.get());
    EXPECT_EQ(Open(first), bundle);
    EXPECT_TRUE(GetPersistentManager().IsMemoryFile(kCrateBundleFileName));

    DownloadedContainer second(WriteCrateBundle());
    {
        ResourceLogCapture log;
        EXPECT_EQ(Open(second), nullptr);
        EXPECT_EQ(log.Count("The asset bundle 'http://localhost/crate.kesto3d' can't be loaded because another asset "
                            "bundle with the same files are already loaded"),
                  1);
    }
    bundle->Unload(false);
    EXPECT_FALSE(GetPersistentManager().IsStreamOpen(kCrateBundleFileName));
    AssetBundle* again = Open(second);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), m_OpenIDs[0]);
}

TEST_F(AssetBundleTest, AFileThatCannotBeReadWithdrawsTheFilesRegisteredBeforeIt)
{
    std::vector<WebFileInnerFile> files = {{"CAB-good", WriteCrateBundleFile()},
                                           {"CAB-broken", std::vector<uint8_t>(64, 0xEE)}};
    DownloadedContainer download(WriteWebFile(files));
    ResourceLogCapture log;
    EXPECT_EQ(Open(download), nullptr);
    EXPECT_EQ(log.Count("can't be loaded because it was not built with the right version or build target."), 1);
    EXPECT_FALSE(GetPersistentManager().IsStreamOpen("CAB-good"));
    EXPECT_FALSE(GetPersistentManager().IsMemoryFile("CAB-good"));
}

TEST_F(AssetBundleTest, FilesNamedLikeThePlayersOwnPathsOrTwiceAreRefusedNamingTheFile)
{
    // Registered under such a name, a bundle's file would be read in place of the player's scene,
    // its shared assets or its resources when the player next asks for them.
    struct Case
    {
        std::vector<std::string> names;
        const char* refusal;
    };
    const Case cases[] = {
        {{"CAB-a", "mainData"}, "its file 'mainData' has the name of a player data file."},
        {{"CAB-a", "MAINDATA"}, "its file 'MAINDATA' has the name of a player data file."},
        {{"CAB-a", "sharedassets5.assets"}, "its file 'sharedassets5.assets' has the name of a player data file."},
        {{"CAB-a", "level12"}, "its file 'level12' has the name of a player data file."},
        {{"CAB-a", "resources.assets"}, "its file 'resources.assets' has the name of a player data file."},
        {{"CAB-a", "Library/kesto default resources"}, "its file 'Library/kesto default resources' names a path."},
        {{"CAB-a", "..\\level0"}, "its file '..\\level0' names a path."},
        {{"CAB-a", "CAB-b", "cab-A"}, "it holds the file 'cab-A' twice."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.back());
        ResourceLogCapture log;
        DownloadedContainer download(WriteWebFile(NamedFiles(c.names)));
        EXPECT_EQ(Open(download), nullptr);
        EXPECT_EQ(log.Count(std::string("The asset bundle 'http://localhost/crate.kesto3d' can't be loaded because ") +
                            c.refusal),
                  1);
        // Nothing of the bundle was registered (the player's own files may be open).
        EXPECT_FALSE(GetPersistentManager().IsStreamOpen("CAB-a"));
        EXPECT_FALSE(GetPersistentManager().IsStreamOpen("CAB-b"));
    }
    // Names that only resemble the player's files are a bundle's own.
    DownloadedContainer resembling(WriteWebFile(NamedFiles({"CAB-a", "levels", "sharedassets.assets", "mainData2"})));
    AssetBundle* bundle = Open(resembling);
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(GetPersistentManager().IsMemoryFile("mainData2"));
    bundle->Unload(true);
}

TEST_F(AssetBundleTest, AFailedReaderNeverOpens)
{
    std::vector<uint8_t> container = WriteCrateBundle();
    DownloadedContainer good(container);
    WebFileReader* failing = new WebFileReader(nullptr, 0, 0x12345678u);
    failing->AddRef();
    failing->FeedDownloadedData(container.data(), container.size(), true);
    failing->WaitForWorker();
    ResourceLogCapture log;
    EXPECT_TRUE(failing->IsFailed());
    EXPECT_EQ(OpenAssetBundle(failing, "crc", true), nullptr);
    EXPECT_EQ(OpenAssetBundle(nullptr, "none", true), nullptr);
    EXPECT_TRUE(log.Reports().empty());
    EXPECT_FALSE(GetPersistentManager().IsStreamOpen(kCrateBundleFileName));
    failing->Release();
}

TEST_F(AssetBundleTest, LoadFindsTheLowerCaseEntryByTypeOrComponentAndLoadsItsRun)
{
    DownloadedContainer download(WriteCrateBundle());
    AssetBundle* bundle = Open(download);
    ASSERT_NE(bundle, nullptr);
    for (int32_t pathID : {2, 3, 4, 5, 8})
        EXPECT_FALSE(Exists(IDOf(pathID))) << pathID;

    struct Case
    {
        const char* name;
        const char* type;
        int32_t expectedPathID;
    };
    const Case cases[] = {
        {"CRATE", "GameObject", 2}, {"Crate", "Object", 2}, {"crate", "Transform", 3},
        {"crate", "Renderer", 0},   {"crate", "Texture", 0}, {"Notes", "Object", 8},
        {"lid", "Object", 0},
    };
    for (const Case& c : cases)
    {
        ScriptingObject found = bundle->Load(c.name, ResourceTestClass("KestoEngine", c.type));
        EXPECT_EQ(found != nullptr ? GetWrapperInstanceID(found) : 0, c.expectedPathID != 0 ? IDOf(c.expectedPathID) : 0)
            << c.name << " as " << c.type;
    }
    // The prefab's run brought the lid in with it.
    EXPECT_TRUE(Exists(IDOf(4)));
    EXPECT_TRUE(Exists(IDOf(5)));
}

TEST_F(AssetBundleTest, TheMainAssetIsAnsweredWithItsRunLoadedFirst)
{
    DownloadedContainer download(WriteCrateBundle());
    AssetBundle* bundle = Open(download);
    ASSERT_NE(bundle, nullptr);
    Object* main = bundle->GetMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetInstanceID(), IDOf(2));
    EXPECT_TRUE(Exists(IDOf(5)));
}

TEST_F(AssetBundleTest, ARunReachingOutsideThePreloadTableResolvesOnlyWhatLiesInside)
{
    struct Case
    {
        int32_t index;
        int32_t size;
        bool notesLoaded;
    };
    // The table: the prefab's four objects, then the notes.
    const Case cases[] = {{3, 100, true}, {-2, 6, false}, {0, -5, false}, {2, 0x7FFFFFFF, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.size));
        CrateBundleOptions options;
        options.crateRunIndex = c.index;
        options.crateRunSize = c.size;
        DownloadedContainer download(WriteCrateBundle(options));
        AssetBundle* bundle = Open(download);
        ASSERT_NE(bundle, nullptr);
        ResourceLogCapture log;
        EXPECT_NE(bundle->Load("crate", ResourceTestClass("KestoEngine", "GameObject")), nullptr);
        EXPECT_EQ(log.Count("outside its preload table of 5 entries"), 1);
        EXPECT_EQ(Exists(IDOf(8)), c.notesLoaded);
        bundle->Unload(true);
    }
}

TEST_F(AssetBundleTest, UnloadKeepsOrDeletesTheLoadedObjectsAndAlwaysTheBundle)
{
    for (bool unloadAll : {false, true})
    {
        SCOPED_TRACE(unloadAll ? "all" : "bundle only");
        DownloadedContainer download(WriteCrateBundle());
        AssetBundle* bundle = Open(download);
        ASSERT_NE(bundle, nullptr);
        const int32_t bundleID = bundle->GetInstanceID();
        ScriptingObject crate = bundle->Load("crate", ResourceTestClass("KestoEngine", "Object"));
        ASSERT_NE(crate, nullptr);
        const int32_t crateID = GetWrapperInstanceID(crate);
        InstanceIDSet loaded;
        GetPersistentManager().GetLoadedInstanceIDsOfFile(kCrateBundleFileName, loaded);
        EXPECT_EQ(loaded.size(), 5u);
        bundle->Unload(unloadAll);
        EXPECT_FALSE(Exists(bundleID));
        EXPECT_EQ(Exists(crateID), !unloadAll);
        EXPECT_FALSE(GetPersistentManager().IsStreamOpen(kCrateBundleFileName));
        // Kept objects no longer belong to the file: the next bundle of the same files reads its own.
        if (!unloadAll)
        {
            EXPECT_NE(IDOf(2), crateID);
        }
        for (int32_t instanceID : loaded)
        {
            EXPECT_EQ(Exists(instanceID), !unloadAll && instanceID != bundleID) << instanceID;
            if (Object* kept = FindObjectByInstanceID(instanceID))
                Track(kept);
        }
    }
}

TEST_F(AssetBundleTest, UnloadWithoutMemoryHeldFilesChangesNothing)
{
    AssetBundle* bundle = static_cast<AssetBundle*>(Make(AssetBundle::kClassID));
    ResourceLogCapture log;
    bundle->Unload(true);
    EXPECT_EQ(log.Count("Resource file has already been unloaded."), 1);
    EXPECT_TRUE(Exists(bundle->GetInstanceID()));
}

TEST_F(AssetBundleTest, ADirectDestroyIsRefused)
{
    DownloadedContainer download(WriteCrateBundle());
    AssetBundle* bundle = Open(download);
    ASSERT_NE(bundle, nullptr);
    ResourceLogCapture log;
    DestroyObjectChecked(bundle, true);
    EXPECT_EQ(log.Count("Destroying AssetBundle directly is not permitted."), 1);
    EXPECT_TRUE(Exists(m_OpenIDs.back()));
}

TEST_F(AssetBundleTest, CompatibilityChecksScriptsThenClassesThenTheRuntimeMark)
{
    auto scriptInfo = [](const char* ns, const char* name, uint32_t hash) {
        AssetBundleScriptInfo info;
        info.className.text = name;
        info.nameSpace.text = ns;
        info.assemblyName.text = "Assembly-CSharp.dll";
        info.hash = hash;
        return info;
    };
    // The player's own scripts and class hashes.
    for (const auto& [ns, name, hash] : {std::tuple{"Tools", "Swing", 0x100u}, std::tuple{"", "Pull", 0x200u}})
    {
        auto* script = static_cast<MonoScript*>(Make(MonoScript::kClassID));
        script->Init(std::string(), name, ns, "Assembly-CSharp.dll", false);
        script->SetPropertiesHash(hash);
    }
    m_Settings->runtimeClassHashes.entries = {{1, 0x11u}, {4, 0x44u}};

    struct Case
    {
        const char* label;
        CrateBundleOptions options;
        std::vector<std::string> warnings;
        const char* error;
    };
    CrateBundleOptions matching;
    matching.scripts = {scriptInfo("Tools", "Swing", 0x100u), scriptInfo("Other", "Unknown", 0x999u)};
    matching.classes = {{1, 0x11u}, {4, 0x44u}, {21, 0x1234u}};
    CrateBundleOptions twoScripts = matching;
    twoScripts.scripts = {scriptInfo("Tools", "Swing", 0x101u), scriptInfo("", "Pull", 0x202u)};
    twoScripts.classes = {{1, 0x99u}};
    CrateBundleOptions oneClass = matching;
    oneClass.classes = {{1, 0x11u}, {4, 0x45u}};
    CrateBundleOptions oldRuntime = matching;
    oldRuntime.runtimeCompatibility = 0;
    CrateBundleOptions noBundleObject;
    noBundleObject.bundlePathID = 0;
    CrateBundleOptions secondSlot;
    secondSlot.bundlePathID = 2;
    const Case cases[] = {
        {"matching", matching, {}, nullptr},
        {"two scripts",
         twoScripts,
         {"AssetBundle loading failed because the Tools.Swing script serialization hash does not match. Supported: "
          "00000100, loading: 00000101\n",
          "AssetBundle loading failed because the Pull script serialization hash does not match. Supported: 00000200, "
          "loading: 00000202\n"},
         "references scripts that are not compatible with the currently loaded ones."},
        {"one class",
         oneClass,
         {"AssetBundle loading failed because the Transform class serialization hash does not match. Supported: "
          "00000044, loading: 00000045\n"},
         "contains run-time classes of incompatible version."},
        {"old runtime", oldRuntime, {}, "is not compatible with this newer version of the Kesto runtime."},
        {"no bundle object", noBundleObject, {}, "is not compatible with this newer version of the Kesto runtime."},
        {"bundle at path ID 2", secondSlot, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DownloadedContainer download(WriteCrateBundle(c.options));
        ResourceLogCapture log;
        AssetBundle* bundle = Open(download);
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
        for (const CapturedLog& report : log.Reports())
            (report.mode == kLogModeWarning ? warnings : errors).push_back(report.message);
        EXPECT_EQ(warnings, c.warnings);
        if (c.error == nullptr)
        {
            EXPECT_NE(bundle, nullptr);
            EXPECT_TRUE(errors.empty());
            if (bundle != nullptr)
                bundle->Unload(true);
            continue;
        }
        EXPECT_EQ(bundle, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("The asset bundle 'http://localhost/crate.kesto3d' could not be loaded because ", 0), 0u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Rebuild the AssetBundle to fix this error."), std::string::npos);
        // Refused bundles are unloaded with their files, so the same files open again later.
        EXPECT_FALSE(GetPersistentManager().IsStreamOpen(kCrateBundleFileName));
        EXPECT_EQ(download.get()->GetOwningBundle() != 0 ? FindObjectByInstanceID(download.get()->GetOwningBundle()) : nullptr,
                  nullptr);
    }
}
} // namespace asset_bundle_tests
