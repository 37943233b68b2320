#include "Runtime/Text/Fonts/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstring>

struct FontFace::State
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType reads the face from these bytes for as long as it is open.
    std::vector<uint8_t> bytes;
    int pixelSize = 0;
};

FontFace::FontFace() : m_State(std::make_unique<State>())
{
}

FontFace::~FontFace()
{
    if (m_State->face != nullptr)
        FT_Done_Face(m_State->face);
    if (m_State->library != nullptr)
        FT_Done_FreeType(m_State->library);
}

bool FontFace::Open(const uint8_t* bytes, size_t size, std::string& error)
{
    if (bytes == nullptr || size == 0)
    {
        error = "the font has no data";
        return false;
    }
    if (m_State->library == nullptr && FT_Init_FreeType(&m_State->library) != 0)
    {
        m_State->library = nullptr;
        error = "FreeType could not be started";
        return false;
    }
    m_State->bytes.assign(bytes, bytes + size);
    const FT_Error result = FT_New_Memory_Face(m_State->library, m_State->bytes.data(),
                                               static_cast<FT_Long>(m_State->bytes.size()), 0, &m_State->face);
    if (result != 0)
    {
        m_State->face = nullptr;
        m_State->bytes.clear();
        error = "FreeType cannot open the font data (error " + std::to_string(result) + ")";
        return false;
    }
    // Only scalable faces rasterise at every size the text asks for.
    if (!FT_IS_SCALABLE(m_State->face))
    {
        FT_Done_Face(m_State->face);
        m_State->face = nullptr;
        m_State->bytes.clear();
        error = "the font data is not a scalable face";
        return false;
    }
    return true;
}

bool FontFace::IsOpen() const
{
    return m_State->face != nullptr;
}

bool FontFace::HasCharacter(uint32_t character) const
{
    return m_State->face != nullptr && FT_Get_Char_Index(m_State->face, character) != 0;
}

bool FontFace::SetPixelSize(int pixelSize)
{
    if (m_State->face == nullptr || pixelSize < 1 || pixelSize > kMaxPixelSize)
        return false;
    if (m_State->pixelSize == pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(m_State->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return false;
    m_State->pixelSize = pixelSize;
    return true;
}

bool FontFace::Rasterize(uint32_t character, int pixelSize, int style, RasterizedGlyph& glyph)
{
    glyph = RasterizedGlyph();
    if (!SetPixelSize(pixelSize))
        return false;
    FT_Face face = m_State->face;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return false;
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        if ((style & kFontStyleBold) != 0)
            FT_GlyphSlot_Embolden(face->glyph);
        if ((style & kFontStyleItalic) != 0)
            FT_GlyphSlot_Oblique(face->glyph);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0 && bitmap.width != 0)
        return false;
    // A damaged face can render rows of no width (or the reverse): that is an empty glyph, so
    // nothing downstream copies rows that hold no pixels.
    const bool empty = bitmap.width == 0 || bitmap.rows == 0;
    glyph.width = empty ? 0 : static_cast<int>(bitmap.width);
    glyph.height = empty ? 0 : static_cast<int>(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    glyph.pixels.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    if (glyph.pixels.empty())
        return true;
    if (bitmap.buffer == nullptr)
        return false;
    for (int row = 0; row < glyph.height; ++row)
        std::memcpy(glyph.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                    bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, static_cast<size_t>(glyph.width));
    return true;
}

float FontFace::GetLineHeight(int pixelSize)
{
    if (!SetPixelSize(pixelSize))
        return 0.0f;
    return static_cast<float>(m_State->face->size->metrics.height) / 64.0f;
}

float FontFace::GetAscent(int pixelSize)
{
    if (!SetPixelSize(pixelSize))
        return 0.0f;
    return static_cast<float>(m_State->face->size->metrics.ascender) / 64.0f;
}
