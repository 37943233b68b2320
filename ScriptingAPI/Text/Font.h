#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Text/TextRecords.h"

#include <cstdint>

namespace KestoEngine
{
struct Material;

// A font asset as scripts hold it: its material, glyph queries and requests, and the callback
// the engine fires right after it rebuilt the font's glyph texture (text laid out before then
// points at glyphs that moved and must be laid out again).
struct Font : Object
{
    LINTRA_OBJECT(Font, Object)

    // Font.FontTextureRebuildCallback(): no arguments, no result.
    struct FontTextureRebuildCallback : System::MulticastDelegate
    {
        LINTRA_OBJECT(FontTextureRebuildCallback, System::MulticastDelegate)
        void Invoke() { System::InvokeDelegate<void>(this); }
    };

    FontTextureRebuildCallback* m_FontTextureRebuildCallback;

    Material* get_material();
    // Whether the font can draw the UTF-16 unit.
    bool HasCharacter(char16_t character);
    // Makes sure the glyphs are in the font texture, which may rebuild it.
    void RequestCharactersInTexture(lintra::String* characters);
    void RequestCharactersInTexture(lintra::String* characters, int32_t size);
    void RequestCharactersInTexture(lintra::String* characters, int32_t size, FontStyle style);
    // False, with `info` left as it was, when the font has no such glyph.
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info);
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size);
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style);
    bool get_dynamic();
    int32_t get_fontSize();
    FontTextureRebuildCallback* get_textureRebuildCallback();
    void set_textureRebuildCallback(FontTextureRebuildCallback* value);

    // The engine calls this on the font's script object after a rebuild.
    void InvokeTextureRebuilt_Internal();
};

void LinkFontClasses();
} // namespace KestoEngine
