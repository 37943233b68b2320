// The atlas quality swap over materials made in code and variants in the resources: the atlas
// property's rule (filled: the variant goes there; missing: it becomes the main texture; empty:
// nothing), the "_Low" fall-back that always replaces the main texture, the tier's suffix, the
// single-material swap and the unused assets released after each.
#include "Game/Shell/TexturePerformanceSwaper.h"
#include "Kits/Host/HostDevice.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/GameShell/GameShellFixture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <algorithm>

namespace TextureSwapTests
{
using Game::TexturePerformanceSwaper;
using KestoEngine::Material;

class TextureSwapTest : public GameShellTest
{
protected:
    void TearDown() override
    {
        ResetHostDeviceDescription();
        GameShellTest::TearDown();
        m_Objects.DeleteAll();
    }

    static void DescribeGraphicsMemory(int megabytes)
    {
        HostDeviceDescription device = HostCurrentDevice();
        device.graphicsMemoryMB = megabytes;
        SetHostDeviceDescription(device);
    }

    KestoEngine::Texture2D* NewTexture(const std::string& name, bool resource)
    {
        ::Texture2D* texture = m_Objects.Make<::Texture2D>();
        texture->SetName(name.c_str());
        if (resource)
            AddResource("AtlasAltTextures/" + name, *texture);
        return lintra::As<KestoEngine::Texture2D>(
            static_cast<lintra::Object*>(GetOrCreateScriptingWrapperForInstanceID(texture->GetInstanceID())));
    }

    // A material with its own main texture and, unless told otherwise, the atlas property:
    // filled with the main texture, or empty.
    enum class Atlas
    {
        None,
        Filled,
        Empty
    };
    Material* NewMaterial(const std::string& name, Atlas atlas)
    {
        ::Material* material = m_Objects.Make<::Material>();
        material->SetName(name.c_str());
        auto* managed = lintra::As<Material>(
            static_cast<lintra::Object*>(GetOrCreateScriptingWrapperForInstanceID(material->GetInstanceID())));
        KestoEngine::Texture2D* own = NewTexture(name + " own", false);
        managed->set_mainTexture(own);
        if (atlas != Atlas::None)
            managed->SetTexture(Text(TexturePerformanceSwaper::kAtlasProperty), atlas == Atlas::Filled ? own : nullptr);
        return managed;
    }

    static std::string MainName(Material* material)
    {
        KestoEngine::Texture* texture = material->get_mainTexture();
        return texture != nullptr ? Utf8(texture->get_name()) : "none";
    }
    static std::string AtlasName(Material* material)
    {
        if (!material->HasProperty(Text(TexturePerformanceSwaper::kAtlasProperty)))
            return "no property";
        KestoEngine::Texture* texture = material->GetTexture(Text(TexturePerformanceSwaper::kAtlasProperty));
        return texture != nullptr ? Utf8(texture->get_name()) : "empty";
    }

    int Unloads() const
    {
        return static_cast<int>(std::count(Logged().begin(), Logged().end(), std::string("unload unused assets")));
    }

    TexturePerformanceSwaper* NewSwaper(std::initializer_list<Material*> materials)
    {
        auto* swaper = NewObject("TexturePerformanceSwaper")->AddComponent<TexturePerformanceSwaper>();
        swaper->mats = lintra::NewArrayOf<Material*>(lintra::ClassOf<Material*>(), static_cast<intptr_t>(materials.size()));
        int32_t i = 0;
        for (Material* material : materials)
            swaper->mats->At(i++) = material;
        return swaper;
    }

private:
    MadeObjects m_Objects;
};

TEST_F(TextureSwapTest, AHighDeviceGetsTheHighVariantsByTheAtlasPropertysRuleAndLowOnlyReplacesTheMain)
{
    DescribeGraphicsMemory(257);
    NewGameManager();
    for (const char* name : {"Filled_High", "Filled_Low", "Plain_High", "Empty_High", "Empty_Low", "LowOnly_Low",
                             "LowEmpty_Low"})
        NewTexture(name, true);
    Material* filled = NewMaterial("Filled", Atlas::Filled);
    Material* plain = NewMaterial("Plain", Atlas::None);
    Material* empty = NewMaterial("Empty", Atlas::Empty);
    Material* lowOnly = NewMaterial("LowOnly", Atlas::Filled);
    Material* lowEmpty = NewMaterial("LowEmpty", Atlas::Empty);
    Material* none = NewMaterial("None", Atlas::Filled);
    TexturePerformanceSwaper* swaper = NewSwaper({filled, plain, empty, lowOnly, lowEmpty, none});
    EXPECT_EQ(Utf8(swaper->Quality), "not yet found");
    EXPECT_EQ(Utf8(swaper->QualityBridge()), "_Low");

    swaper->Start();
    EXPECT_EQ(Utf8(swaper->Quality), "High");
    EXPECT_EQ(MainName(filled) + " | " + AtlasName(filled), "Filled own | Filled_High");
    EXPECT_EQ(MainName(plain) + " | " + AtlasName(plain), "Plain_High | no property");
    EXPECT_EQ(MainName(empty) + " | " + AtlasName(empty), "Empty own | empty") << "an empty atlas property takes nothing";
    EXPECT_EQ(MainName(lowOnly) + " | " + AtlasName(lowOnly), "LowOnly_Low | LowOnly_Low");
    EXPECT_EQ(MainName(lowEmpty) + " | " + AtlasName(lowEmpty), "LowEmpty_Low | empty");
    EXPECT_EQ(MainName(none) + " | " + AtlasName(none), "None own | None own");
    EXPECT_EQ(Unloads(), 1);

    // One material at a time for the daily login; none changes nothing but still releases.
    DescribeGraphicsMemory(64);
    swaper->manualSwitchTexture(filled);
    EXPECT_EQ(Utf8(swaper->Quality), "Low");
    EXPECT_EQ(AtlasName(filled), "Filled_Low");
    swaper->manualSwitchTexture(nullptr);
    EXPECT_EQ(AtlasName(filled), "Filled_Low");
    EXPECT_EQ(Unloads(), 3);
}

TEST_F(TextureSwapTest, TheTiersSuffixesAndTheSwapsToTheUnsuffixedAndHighTextures)
{
    NewGameManager();
    struct Case
    {
        int megabytes;
        const char* suffix;
    };
    TexturePerformanceSwaper* swaper = NewSwaper({});
    for (const Case& entry : {Case{64, "_Low"}, Case{128, "_Low"}, Case{129, "_High"}, Case{600, "_High"}})
    {
        DescribeGraphicsMemory(entry.megabytes);
        swaper->manualSwitchTexture(nullptr);
        EXPECT_EQ(Utf8(swaper->QualityBridge()), entry.suffix) << entry.megabytes;
    }

    NewTexture("Norm", true);
    NewTexture("Norm_High", true);
    Material* norm = NewMaterial("Norm", Atlas::None);
    TexturePerformanceSwaper* other = NewSwaper({norm});
    other->setTexturesToNorm();
    EXPECT_EQ(MainName(norm), "Norm");
    other->setTexturesToHigh();
    EXPECT_EQ(MainName(norm), "Norm_High");
    EXPECT_TRUE(LoggedLine("HIGH! mats[i].mainTexture.name = Norm_High"));
    // An override of the tier keeps the default texture out.
    other->gameManager = Game::GameManager::instance;
    Game::GameManager::instance->QualityOverride = Text("High");
    other->defaultTexture(norm);
    EXPECT_EQ(MainName(norm), "Norm_High");
    Game::GameManager::instance->QualityOverride = Text("");
    other->defaultTexture(norm);
    EXPECT_EQ(MainName(norm), "Norm");
}
} // namespace TextureSwapTests
