#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TempUTF16String.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The default resources file as the data tool writes it holds "Arial.ttf" as a dynamic font
// over DejaVu Sans, its material on the font shader sampling its glyph texture.
TEST(BuiltinFont, TheDefaultResourcesHoldARealFontWithItsMaterialAndTexture)
{
    TemporaryDirectory application;
    std::filesystem::create_directories(application / "Data");
    const std::filesystem::path file = application / "Data/kesto default resources";
    ASSERT_TRUE(WriteDefaultResourcesFile(file));
    GetPersistentManager().SetPathRemap("library/kesto default resources", file);

    BuiltinResourceTable table;
    table.Initialize();
    auto* font = static_cast<Font*>(table.GetResource(Font::kClassID, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetConvertCase(), Font::kDynamicFont);
    EXPECT_EQ(font->GetFontSize(), 16);
    ASSERT_TRUE(font->HasFace()) << font->GetFaceError();
    Material* material = font->GetMaterial();
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_EQ(material->GetShader()->GetName(), "Font.shader");
    Texture2D* texture = font->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "Arial.ttf");
    EXPECT_EQ(material->GetTexture(FastPropertyName::FromString("_MainTex")), texture);

    TempUTF16String text("Kesto 4.6.3f1");
    font->RequestCharacters(text.Data(), text.Length(), 16, 0);
    FontCharacterInfo info;
    EXPECT_TRUE(font->GetCharacterInfo('K', 0, 0, info));

    // The GUI's default font is this one once the player's loader is in place; without a font the
    // loader's failure is reported.
    GUIDefaultFont::SetBuiltinFontLoader([]() -> Object* { return nullptr; });
    {
        ConsoleCapture console;
        GUIDefaultFont::SetDefaultFont(nullptr);
        EXPECT_TRUE(console.Contains("Couldn't load default font!"));
    }
    GUIDefaultFont::SetBuiltinFontLoader(nullptr);
    GUIDefaultFont::SetDefaultFont(nullptr);

    ObjectRegistryAutoLock lock;
    for (const BuiltinResourceEntry& entry : table.GetEntries())
        if (Object* object = FindObjectByInstanceIDLocked(entry.instanceID))
            DeleteObjectLocked(object);
}
} // namespace
