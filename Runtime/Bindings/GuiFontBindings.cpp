#include "Runtime/Bindings/GuiFontBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// As the kit's dfCharacterInfo lays it out: uv rectangle, vert rectangle (y up from the
// baseline), advance.
struct GuiGlyph
{
    float uvX, uvY, uvWidth, uvHeight;
    float vertX, vertY, vertWidth, vertHeight;
    float advance;
};

// Fonts have no managed class: the kit holds the font's instance ID.
Font* FontOf(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == Font::kClassID ? static_cast<Font*>(object) : nullptr;
}

int32_t dfDynamicFont_Internal_FindFont(ScriptingString name)
{
    const std::string fontName = ScriptingStringToUTF8OrEmpty(name);
    Object* font = nullptr;
    if (fontName.empty() || fontName == "Arial.ttf")
        font = GUIDefaultFont::GetDefaultFont();
    if (font == nullptr && !fontName.empty())
        font = GetBuiltinResourceTable().GetResource(Font::kClassID, fontName);
    if (font == nullptr || font->GetClassID() != Font::kClassID)
        return 0;
    return font->GetInstanceID();
}

void dfDynamicFont_Internal_RequestCharacters(int32_t fontID, ScriptingString text, int32_t size,
                                               int32_t style)
{
    Font* font = FontOf(fontID);
    if (font == nullptr || ScriptingStringIsNull(text))
        return;
    const std::string utf8 = ScriptingStringToUTF8(text);
    std::vector<char16_t> units(utf8.size() + 1);
    const int count = ConvertUTF8ToUTF16(utf8.data(), static_cast<int>(utf8.size()), units.data());
    font->RequestCharacters(units.data(), count, size, style);
}

int32_t dfDynamicFont_Internal_GetGlyph(int32_t fontID, int32_t character, int32_t size, int32_t style,
                                        GuiGlyph* glyph)
{
    Font* font = FontOf(fontID);
    FontCharacterInfo info;
    if (font == nullptr || character < 0 || !font->GetCharacterInfo(static_cast<uint32_t>(character), size, style, info))
        return 0;
    *glyph = GuiGlyph{info.uv.x,      info.uv.y,         info.uv.width,      info.uv.height, info.vert.x,
                      info.vert.y,    info.vert.width,   info.vert.height,   info.width};
    return 1;
}

float dfDynamicFont_Internal_GetLineHeight(int32_t fontID, int32_t size)
{
    Font* font = FontOf(fontID);
    return font != nullptr ? font->GetLineHeight(size) : 0.0f;
}

float dfDynamicFont_Internal_GetAscent(int32_t fontID, int32_t size)
{
    Font* font = FontOf(fontID);
    return font != nullptr ? font->GetAscent(size) : 0.0f;
}

ScriptingObject dfDynamicFont_Internal_GetTexture(int32_t fontID)
{
    Font* font = FontOf(fontID);
    return font != nullptr ? GetOrCreateScriptingWrapper(font->GetTexture()) : nullptr;
}

int32_t dfDynamicFont_Internal_GetTextureRebuildCount(int32_t fontID)
{
    Font* font = FontOf(fontID);
    return font != nullptr ? static_cast<int32_t>(font->GetTextureRebuildCount()) : 0;
}
} // namespace

void RegisterGuiFontBindings()
{
    RegisterInternalCall("dfDynamicFont::Internal_FindFont", &dfDynamicFont_Internal_FindFont);
    RegisterInternalCall("dfDynamicFont::Internal_RequestCharacters", &dfDynamicFont_Internal_RequestCharacters);
    RegisterInternalCall("dfDynamicFont::Internal_GetGlyph", &dfDynamicFont_Internal_GetGlyph);
    RegisterInternalCall("dfDynamicFont::Internal_GetLineHeight", &dfDynamicFont_Internal_GetLineHeight);
    RegisterInternalCall("dfDynamicFont::Internal_GetAscent", &dfDynamicFont_Internal_GetAscent);
    RegisterInternalCall("dfDynamicFont::Internal_GetTexture", &dfDynamicFont_Internal_GetTexture);
    RegisterInternalCall("dfDynamicFont::Internal_GetTextureRebuildCount",
                         &dfDynamicFont_Internal_GetTextureRebuildCount);
}
