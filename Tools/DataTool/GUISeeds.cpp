#include "Tools/DataTool/GUISeeds.h"

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
bool WriteGUISeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(output);
}

// A style and an offset one after the other, as the style reader's driver takes them.
std::vector<uint8_t> WriteGUIStyleBytes(GUIStyle& style, RectOffset& offset)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    style.Transfer(writer);
    offset.Transfer(writer);
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}
} // namespace

// Elements and text meshes fresh and with every field set, a text cut short and one whose text length is far
// beyond its bytes; a default style, one with every field set, the same cut short and one
// whose name length is huge.
bool WriteGUISeeds(const std::string& folder)
{
    const std::string elements = folder + "/guielement_read/";
    const std::string styles = folder + "/guistyle_read/";
    std::error_code error;
    std::filesystem::create_directories(elements, error);
    std::filesystem::create_directories(styles, error);

    GUITexture plainTexture(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plainTexture.Reset();
    GUITexture texture(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    texture.Reset();
    texture.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    texture.SetPixelInset(Rectf(-8.0f, -4.0f, 16.0f, 8.0f));
    texture.SetBorders(1, 2, 3, 4);
    GUIText plainText(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plainText.Reset();
    GUIText text(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    text.Reset();
    text.SetText("Score: 12 <b>bold</b>");
    text.SetAnchor(4);
    text.SetFontSize(20);
    text.SetColor(ColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f));
    const std::vector<uint8_t> everyText = WriteObjectBytes(text);
    std::vector<uint8_t> cutText = everyText;
    cutText.resize(cutText.size() / 2);
    std::vector<uint8_t> hugeText = everyText;
    // The text's length follows the game object reference and the enabled byte with its padding.
    hugeText[8 + 4 + 3] = 0x7F;

    TextMesh plainTextMesh(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plainTextMesh.Reset();
    TextMesh textMesh(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    textMesh.Reset();
    textMesh.SetText("Two\nlines <b>bold</b>");
    textMesh.SetAnchor(8);
    textMesh.SetAlignment(2);
    textMesh.SetCharacterSize(0.25f);
    textMesh.SetColor(ColorRGBA(10, 20, 30, 40));

    GUIStyle plainStyle;
    RectOffset plainOffset;
    GUIStyle style;
    style.m_Name = "button";
    style.m_Normal.m_TextColor = ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f);
    style.m_Border = RectOffset{6, 6, 4, 4};
    style.m_Padding = RectOffset{2, 3, 4, 5};
    style.m_FontSize = 14;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_ContentOffset = Vector2f(1.0f, -1.0f);
    style.m_FixedHeight = 24.0f;
    RectOffset offset{-1, 2, -3, 4};
    const std::vector<uint8_t> everyStyle = WriteGUIStyleBytes(style, offset);
    std::vector<uint8_t> cutStyle = everyStyle;
    cutStyle.resize(cutStyle.size() / 2);
    std::vector<uint8_t> hugeName = everyStyle;
    hugeName[3] = 0x7F;
    return WriteGUISeed(elements + "texture", WriteObjectBytes(plainTexture)) &&
           WriteGUISeed(elements + "texture_every_field", WriteObjectBytes(texture)) &&
           WriteGUISeed(elements + "text", WriteObjectBytes(plainText)) &&
           WriteGUISeed(elements + "text_every_field", everyText) && WriteGUISeed(elements + "text_truncated", cutText) &&
           WriteGUISeed(elements + "text_huge_length", hugeText) &&
           WriteGUISeed(elements + "text_mesh", WriteObjectBytes(plainTextMesh)) &&
           WriteGUISeed(elements + "text_mesh_every_field", WriteObjectBytes(textMesh)) &&
           WriteGUISeed(styles + "default", WriteGUIStyleBytes(plainStyle, plainOffset)) &&
           WriteGUISeed(styles + "every_field", everyStyle) && WriteGUISeed(styles + "truncated", cutStyle) &&
           WriteGUISeed(styles + "huge_name", hugeName);
}
