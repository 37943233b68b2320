#include "Runtime/Bindings/FontBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TempUTF16String.h"
#include "ScriptingAPI/Text/TextRecords.h"

#include <cstdint>

namespace
{
ScriptingObject Font_get_material(ScriptingObject self)
{
    Material* material = ScriptingObjectToFontOrThrow(self)->GetMaterial();
    return material != nullptr ? CreateOrGetScriptingWrapper(material) : nullptr;
}

int32_t Font_HasCharacter(ScriptingObject self, char16_t character)
{
    return ScriptingObjectToFontOrThrow(self)->HasCharacter(character) ? 1 : 0;
}

void Font_RequestCharactersInTexture(ScriptingObject self, ScriptingString characters, int32_t size, int32_t style)
{
    Font* font = ScriptingObjectToFontOrThrow(self);
    const TempUTF16String units(ScriptingStringToUTF8OrEmpty(characters));
    font->RequestCharacters(units.Data(), units.Length(), size, style);
}

int32_t Font_GetCharacterInfo(ScriptingObject self, char16_t ch, KestoEngine::CharacterInfo* info, int32_t size,
                              int32_t style)
{
    Font* font = ScriptingObjectToFontOrThrow(self);
    FontCharacterInfo glyph;
    if (!font->GetCharacterInfo(ch, size, style, glyph))
        return 0;
    info->index = ch;
    info->size = size;
    info->style = static_cast<KestoEngine::FontStyle>(style);
    info->vert = KestoEngine::Rect(glyph.vert.x, glyph.vert.y, glyph.vert.width, glyph.vert.height);
    info->uv = KestoEngine::Rect(glyph.uv.x, glyph.uv.y, glyph.uv.width, glyph.uv.height);
    info->flipped = glyph.flipped;
    info->width = font->GetCharacterAdvance(ch, size, style);
    return 1;
}

int32_t Font_get_dynamic(ScriptingObject self)
{
    return ScriptingObjectToFontOrThrow(self)->IsDynamic() ? 1 : 0;
}

int32_t Font_get_fontSize(ScriptingObject self)
{
    return ScriptingObjectToFontOrThrow(self)->GetFontSize();
}
} // namespace

void RegisterFontBindings()
{
    RegisterInternalCall("KestoEngine.Font::get_material", &Font_get_material);
    RegisterInternalCall("KestoEngine.Font::HasCharacter", &Font_HasCharacter);
    RegisterInternalCall("KestoEngine.Font::RequestCharactersInTexture", &Font_RequestCharactersInTexture);
    RegisterInternalCall("KestoEngine.Font::GetCharacterInfo", &Font_GetCharacterInfo);
    RegisterInternalCall("KestoEngine.Font::get_dynamic", &Font_get_dynamic);
    RegisterInternalCall("KestoEngine.Font::get_fontSize", &Font_get_fontSize);
}
