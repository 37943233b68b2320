#pragma once

#include "Kits/GuiKit/dfTextLayout.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"

#include <cstdint>

// A glyph as the engine's font answers it (the layout's dfGlyphMetrics, in the engine's order).
struct dfCharacterInfo
{
    float uvX = 0.0f, uvY = 0.0f, uvWidth = 0.0f, uvHeight = 0.0f;
    float vertX = 0.0f, vertY = 0.0f, vertWidth = 0.0f, vertHeight = 0.0f;
    float advance = 0.0f;
};

// The GUI's dynamic font over one of the engine's fonts (DejaVu Sans, the built-in "Arial.ttf",
// by default): glyphs are rasterised into the engine font's texture at the size asked for, and
// drawn with a material of the engine's text shader on that texture. When the engine rebuilds
// the texture, the font's version changes and the labels that use it lay out again.
struct dfDynamicFont : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfDynamicFont, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, baseFontName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, baseFontSize)
    // Made when first drawn (not serialized).
    // The engine font's instance ID; fonts have no script class of their own.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, engineFont)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Material*, material)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reportedMissing)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDestroy)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_FontSize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_FontSize, int32_t value)
    // Whether the engine's font was found; a missing one is logged once.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsValid)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, get_Material)
    // Changes whenever the engine's texture was rebuilt and glyphs moved.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_TextureVersion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RequestCharacters, lintra::String* text, int32_t size, int32_t style)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetCharacterInfo, int32_t character, int32_t size, int32_t style,
                          dfCharacterInfo& info)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, GetLineHeight, int32_t size)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, GetAscent, int32_t size)

    static int32_t Internal_FindFont(lintra::String* name);
    static void Internal_RequestCharacters(int32_t font, lintra::String* text, int32_t size, int32_t style);
    static bool Internal_GetGlyph(int32_t font, int32_t character, int32_t size, int32_t style,
                                  dfCharacterInfo& info);
    static float Internal_GetLineHeight(int32_t font, int32_t size);
    static float Internal_GetAscent(int32_t font, int32_t size);
    static KestoEngine::Texture* Internal_GetTexture(int32_t font);
    static int32_t Internal_GetTextureRebuildCount(int32_t font);
};

// The font as the layout reads it: glyphs at one size, regular or bold.
class dfFontGlyphSource final : public dfGlyphSource
{
public:
    dfFontGlyphSource(dfDynamicFont* font, int32_t size) : m_Font(font), m_Size(size) {}
    bool GetGlyph(char32_t character, bool bold, dfGlyphMetrics& metrics) override;

private:
    dfDynamicFont* m_Font;
    int32_t m_Size;
};

void LinkDynamicFontClasses();
