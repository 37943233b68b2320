#include "Tests/GuiKit/GuiRenderFixture.h"

#include "Kits/GuiKit/dfTextureSprite.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Tools/Fixtures/FontFixture.h"

// clang-format off
LINTRA_CLASS(GuiLinkRecorder, "Assembly-CSharp.dll", "", "GuiLinkRecorder", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

std::vector<std::string>& GuiLinkRecorder::Clicks()
{
    static std::vector<std::string> clicks;
    return clicks;
}

void GuiLinkRecorder::OnLinkClicked(dfRichTextLabel* label, dfMarkupTagAnchor* anchor)
{
    Clicks().push_back(GuiUtf8(label->get_gameObject()->get_name()) + " " + GuiUtf8(anchor->get_HRef()));
}

namespace
{
// The engine's shaders the kit finds by name, made once for the whole program.
void EnsureGuiShaders()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    for (const char* file : {"Font.shader", "Internal-GUITextureBlit.shader"})
    {
        const std::string* text = FindBuiltinShaderText(file);
        ASSERT_NE(text, nullptr) << file;
        Shader* shader = NewUnawakenedEngineObject<Shader>();
        shader->ParseText(*text);
        shader->Awaken(AwakeMode::CreatedFromCode);
    }
}
} // namespace

void GuiRenderTest::SetUp()
{
    GuiKitTest::SetUp();
    EnsureGuiShaders();
    GUIDefaultFont::SetDefaultFont(MakeDynamicFont(m_Native));
    manager = NewManager();
    font = NewObject("GUI Font")->AddComponent<dfDynamicFont>();
    manager->defaultFont = font;
}

void GuiRenderTest::TearDown()
{
    GuiKitTest::TearDown();
    GUIDefaultFont::SetDefaultFont(nullptr);
    m_Native.DeleteAll();
}

KestoEngine::Texture2D* GuiRenderTest::NewTexture(int32_t width, int32_t height)
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(width, height);
    Remember(texture);
    return texture;
}

dfAtlas* GuiRenderTest::NewAtlas(const char* name, int32_t width, int32_t height, const std::vector<GuiSpriteSpec>& sprites)
{
    dfAtlas* atlas = NewObject(name)->AddComponent<dfAtlas>();
    KestoEngine::Material* material = NewGuiTextureMaterial(NewTexture(width, height));
    EXPECT_NE(material, nullptr);
    Remember(material);
    atlas->set_Material(material);
    for (const GuiSpriteSpec& sprite : sprites)
    {
        const KestoEngine::Rect region(sprite.pixels.m_XMin / width, sprite.pixels.m_YMin / height,
                                       sprite.pixels.m_Width / width, sprite.pixels.m_Height / height);
        dfAtlasItem* item = dfAtlasItem::New(GuiText(sprite.name), region,
                                             KestoEngine::Vector2(sprite.pixels.m_Width, sprite.pixels.m_Height));
        item->border = sprite.border;
        atlas->AddItem(item);
    }
    return atlas;
}

std::string GuiColorText(KestoEngine::Color32 color)
{
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
           std::to_string(color.a);
}
