#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tests/Player/ResourceTestSupport.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

namespace
{
constexpr int32_t kShader = 48;
constexpr int32_t kMaterial = 21;
constexpr int32_t kTexture = 27;
constexpr int32_t kTexture2D = 28;
constexpr int32_t kFont = 128;
constexpr int32_t kErrorShaderLocalID = 17;
constexpr const char* kMissingMessage = "could not be loaded from the resource file!";

// The default resources file of the process: written once (the PersistentManager keeps the
// path's remap for the run), without the error shader so that a missing object can be asked for.
class BuiltinResourceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (s_Application != nullptr)
            return;
        s_Application = std::make_unique<TemporaryDirectory>();
        std::filesystem::create_directories(*s_Application / "Data");
        ASSERT_TRUE(WriteDefaultResourcesFile(*s_Application / "Data/kesto default resources", {kErrorShaderLocalID}));
        GetPersistentManager().SetPathRemap("library/kesto default resources",
                                            *s_Application / "Data/kesto default resources");
    }

    // The objects the lookups loaded leave memory again as unused assets do: still known by
    // the file, so that a later lookup reads them anew.
    void TearDown() override
    {
        BuiltinResourceTable table;
        table.Initialize();
        ObjectRegistryAutoLock lock;
        for (const BuiltinResourceEntry& entry : table.GetEntries())
            DeleteObjectLocked(FindObjectByInstanceIDLocked(entry.instanceID));
    }

    static std::unique_ptr<TemporaryDirectory> s_Application;
};

std::unique_ptr<TemporaryDirectory> BuiltinResourceTest::s_Application;
} // namespace

TEST_F(BuiltinResourceTest, TableHoldsEveryRowSortedByNameThenClassID)
{
    BuiltinResourceTable table;
    table.Initialize();
    EXPECT_TRUE(table.IsReady());
    EXPECT_EQ(table.GetResourceFile(), "Library/kesto default resources");
    const std::vector<BuiltinResourceEntry>& entries = table.GetEntries();
    ASSERT_EQ(entries.size(), 70u);
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const int order = std::string_view(entries[i - 1].name).compare(entries[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entries[i].classID))
            << entries[i - 1].name << " before " << entries[i].name;
    }
    for (const BuiltinResourceEntry& entry : entries)
    {
        EXPECT_NE(entry.classID, -1) << entry.name;
        EXPECT_NE(entry.instanceID, 0) << entry.name;
    }
    // "GameSkin/..." sorts before "Internal-..." and capitals before lower case.
    EXPECT_STREQ(entries.front().name, "Arial.ttf");
    EXPECT_EQ(entries.front().classID, kMaterial);
    EXPECT_STREQ(entries.back().name, "pyramid.fbx");
}

TEST_F(BuiltinResourceTest, LookupsMatchNameAndClassIDExactly)
{
    BuiltinResourceTable table;
    table.Initialize();
    ResourceLogCapture logs;
    struct Case
    {
        int32_t classID;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {kFont, "Arial.ttf", true},       {kMaterial, "Arial.ttf", true}, {kTexture2D, "Arial.ttf", true},
        {kTexture, "Arial.ttf", false},   {kFont, "arial.ttf", false},    {kTexture2D, "Soft.psd", true},
        {kTexture, "Soft.psd", false},    {kShader, "Font.shader", true}, {kShader, "Nothing.shader", false},
        {-1, "Arial.ttf", false},
    };
    for (const Case& c : cases)
    {
        Object* object = table.GetResource(c.classID, c.name);
        EXPECT_EQ(object != nullptr, c.found) << c.name << " " << c.classID;
        if (object != nullptr)
        {
            EXPECT_EQ(object->GetClassID(), c.classID) << c.name;
            EXPECT_EQ(object->GetName(), c.name);
        }
    }
    EXPECT_EQ(logs.Count(kMissingMessage), 0);
}

TEST_F(BuiltinResourceTest, BuiltinShadersAreStoredAsTheirTextAndTheSpriteMaterialNamesItsShader)
{
    BuiltinResourceTable table;
    table.Initialize();
    auto* clear = static_cast<Shader*>(table.GetResource(kShader, "Internal-Clear.shader"));
    ASSERT_NE(clear, nullptr);
    EXPECT_NE(clear->GetScriptText().find("Shader \"Hidden/Internal-Clear\""), std::string::npos);
    EXPECT_EQ(clear->GetShaderName(), "Hidden/Internal-Clear") << "parsed from its text when loaded";
    EXPECT_EQ(clear->GetPassCount(), 8);
    for (const char* name : {"Shadow-ScreenBlur.shader", "Internal-GUITextureClip.shader", "Font.shader"})
    {
        auto* shader = static_cast<Shader*>(table.GetResource(kShader, name));
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_TRUE(shader->IsSupported()) << name;
        EXPECT_GT(shader->GetSubShaderCount(), 0) << name;
    }
    auto* sprites = static_cast<Material*>(table.GetResource(kMaterial, "Sprites-Default.mat"));
    ASSERT_NE(sprites, nullptr);
    ASSERT_NE(sprites->GetShaderIfExists(), nullptr);
    EXPECT_EQ(sprites->GetShaderIfExists()->GetShaderName(), "Sprites/Default");
}

TEST_F(BuiltinResourceTest, BeforeItIsFilledTheTableAnswersNothingQuietly)
{
    BuiltinResourceTable table;
    ResourceLogCapture logs;
    EXPECT_EQ(table.GetResource(kShader, "Internal-GUITexture.shader"), nullptr);
    EXPECT_EQ(table.GetResource(kShader, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(logs.Count(kMissingMessage), 0);
}

TEST_F(BuiltinResourceTest, AnObjectMissingFromTheFileIsReportedByName)
{
    BuiltinResourceTable table;
    table.Initialize();
    ResourceLogCapture logs;
    EXPECT_EQ(table.GetResource(kShader, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(logs.Count("The resource Internal-ErrorShader.shader could not be loaded from the resource file!"), 1);
}

TEST_F(BuiltinResourceTest, ScriptsGetBuiltinResourcesOfTheirTypeOnly)
{
    EnsureResourceScriptManager();
    if (!GetBuiltinResourceTable().IsReady())
        InitializeBuiltinResources();
    ScriptingObject soft = GetBuiltinResourceFromScript(ResourceTestType("KestoEngine", "Texture2D"), "Soft.psd");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(GetWrapperInstanceID(soft), GetBuiltinResourceTable().GetResource(kTexture2D, "Soft.psd")->GetInstanceID());
    EXPECT_EQ(GetBuiltinResourceFromScript(ResourceTestType("KestoEngine", "Texture"), "Soft.psd"), nullptr);
    EXPECT_EQ(GetBuiltinResourceFromScript(ResourceTestType("KestoEngine", "Font"), "Soft.psd"), nullptr);

    struct Case
    {
        ScriptingObject type;
        const char* path;
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Soft.psd", "System.NullReferenceException", "(null)"},
        {nullptr, "", "System.NullReferenceException", "(null)"},
        {ResourceTestType("KestoEngine", "Texture2D"), "", "System.ArgumentException", "Invalid path"},
    };
    for (const Case& c : cases)
    {
        const RaisedScriptException raised = CatchScriptRaise([&] { GetBuiltinResourceFromScript(c.type, c.path); });
        EXPECT_EQ(raised.className, c.className) << c.path;
        EXPECT_EQ(raised.message, c.message) << c.path;
    }
}
