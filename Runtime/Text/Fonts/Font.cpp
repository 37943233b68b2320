#include "Runtime/Text/Fonts/Font.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Text/DynamicFontFrameCounter.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Font)

namespace
{
Font::TextureRebuiltCallback s_TextureRebuiltCallback = nullptr;
// Empty pixels between glyphs, so bilinear sampling never reaches a neighbour.
constexpr int kGlyphPadding = 1;
} // namespace

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Font::~Font() = default;

void Font::SetTextureRebuiltCallback(TextureRebuiltCallback callback)
{
    s_TextureRebuiltCallback = callback;
}

Font::TextureRebuiltCallback Font::GetTextureRebuiltCallback()
{
    return s_TextureRebuiltCallback;
}

void Font::RegisterClassCallbacks()
{
    ClassRegistration<Font>::RegisterClassCallbacks();
}

void Font::Reset()
{
    Base::Reset();
    m_AsciiStartOffset = 0;
    m_Kerning = 1.0f;
    m_LineSpacing = 0.0f;
    m_CharacterSpacing = 0.0f;
    m_CharacterPadding = 1.0f;
    m_ConvertCase = kDynamicFont;
    m_DefaultMaterial = PPtr<Material>();
    m_CharacterRects.clear();
    m_Texture = PPtr<Texture2D>();
    m_FontData.clear();
    m_FontSize = 16.0f;
    m_Ascent = 0.0f;
    m_DefaultStyle = 0;
}

void Font::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    m_Glyphs.clear();
    m_PackX = m_PackY = m_ShelfHeight = 0;
    m_TextureReady = false;
    if (IsDynamic())
        OpenFace();
    else
        RebuildFixedGlyphs();
}

void Font::SetMaterial(Material* material)
{
    m_DefaultMaterial = PPtr<Material>(material);
}

Texture2D* Font::GetTexture() const
{
    return m_Texture;
}

void Font::SetTexture(Texture2D* texture)
{
    m_Texture = PPtr<Texture2D>(texture);
    m_Glyphs.clear();
    m_PackX = m_PackY = m_ShelfHeight = 0;
    m_TextureReady = false;
}

void Font::SetDynamicFontData(const uint8_t* bytes, size_t size, int fontSize)
{
    m_ConvertCase = kDynamicFont;
    m_FontData.assign(bytes, bytes + size);
    m_FontSize = static_cast<float>(fontSize);
    m_Glyphs.clear();
    m_PackX = m_PackY = m_ShelfHeight = 0;
    m_TextureReady = false;
    OpenFace();
}

void Font::SetCharacterRects(const std::vector<FontCharacterInfo>& rects, int fontSize)
{
    m_ConvertCase = 0;
    m_CharacterRects = rects;
    m_FontSize = static_cast<float>(fontSize);
    m_Face.reset();
    RebuildFixedGlyphs();
}

void Font::OpenFace()
{
    m_Face.reset();
    m_FaceError.clear();
    auto face = std::make_unique<FontFace>();
    if (!face->Open(m_FontData.data(), m_FontData.size(), m_FaceError))
    {
        const std::string message = "Font '" + GetName() + "' has no glyphs: " + m_FaceError;
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    m_Face = std::move(face);
    if (m_Ascent == 0.0f)
        m_Ascent = m_Face->GetAscent(PixelSize(0));
}

void Font::RebuildFixedGlyphs()
{
    m_Glyphs.clear();
    for (const FontCharacterInfo& rect : m_CharacterRects)
    {
        Glyph glyph;
        glyph.info = rect;
        glyph.info.size = 0;
        glyph.info.style = 0;
        m_Glyphs[GlyphKey(static_cast<uint32_t>(rect.index), 0, 0)] = glyph;
    }
}

void Font::NormalizeSizeAndStyle(int& size, int& style) const
{
    if (size == static_cast<int>(m_FontSize))
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ReportLogMessage("Font size and style overrides are only supported for dynamic fonts.", 0, __FILE__, __LINE__,
                         kLogModeWarning, GetInstanceID());
        size = 0;
        style = 0;
    }
}

bool Font::HasCharacter(uint32_t character)
{
    if (IsDynamic())
        return m_Face != nullptr && m_Face->HasCharacter(character);
    return m_Glyphs.find(GlyphKey(character, 0, 0)) != m_Glyphs.end();
}

Font::Glyph* Font::FindGlyph(uint32_t character, int size, int style)
{
    const auto found = m_Glyphs.find(GlyphKey(character, size, style));
    if (found == m_Glyphs.end())
        return nullptr;
    found->second.lastUsedFrame = GetDynamicFontFrameCounter();
    return &found->second;
}

bool Font::GetCharacterInfo(uint32_t character, int size, int style, FontCharacterInfo& info)
{
    NormalizeSizeAndStyle(size, style);
    const Glyph* glyph = FindGlyph(character, size, style);
    if (glyph == nullptr)
    {
        info.uv = Rectf();
        info.vert = Rectf();
        info.flipped = false;
        return false;
    }
    info = glyph->info;
    return true;
}

float Font::GetCharacterAdvance(uint32_t character, int size, int style)
{
    NormalizeSizeAndStyle(size, style);
    const Glyph* glyph = FindGlyph(character, size, style);
    return glyph != nullptr ? glyph->info.width * m_Kerning : 0.0f;
}

float Font::GetLineHeight(int size)
{
    if (size == static_cast<int>(m_FontSize))
        size = 0;
    if (IsDynamic() && m_Face != nullptr)
        return m_Face->GetLineHeight(PixelSize(size));
    // A fixed font's line spacing is for its own size.
    const float own = m_LineSpacing > 0.0f ? m_LineSpacing : m_FontSize;
    return size == 0 || m_FontSize <= 0.0f ? own : own * static_cast<float>(size) / m_FontSize;
}

float Font::GetAscent(int size)
{
    if (size == static_cast<int>(m_FontSize))
        size = 0;
    if (IsDynamic() && m_Face != nullptr)
        return m_Face->GetAscent(PixelSize(size));
    const float own = m_Ascent > 0.0f ? m_Ascent : m_FontSize;
    return size == 0 || m_FontSize <= 0.0f ? own : own * static_cast<float>(size) / m_FontSize;
}

bool Font::EnsureTexture()
{
    Texture2D* texture = m_Texture;
    if (texture == nullptr)
        return false;
    // The font writes glyphs into the pixels after every upload, so they must stay in memory.
    texture->SetIsReadable(true);
    if (m_TextureReady && texture->HasPixelData())
        return true;
    // First use: an empty texture of the starting size.
    if (texture->GetTextureFormat() != kTexFormatAlpha8 || !texture->HasPixelData() ||
        texture->GetDataWidth() < kInitialTextureSize || texture->GetDataHeight() < kInitialTextureSize)
    {
        if (!texture->InitTexture(kInitialTextureSize, kInitialTextureSize, kTexFormatAlpha8, 0, 1, 0))
            return false;
    }
    std::memset(texture->GetRawImageData(), 0,
                static_cast<size_t>(texture->GetDataWidth()) * static_cast<size_t>(texture->GetDataHeight()));
    texture->SetWrapMode(1);
    texture->SetFilterMode(1);
    m_PackX = m_PackY = m_ShelfHeight = 0;
    m_TextureReady = true;
    return true;
}

void Font::WriteGlyphPixels(const FontCharacterInfo& info, const RasterizedGlyph& raster, int x, int y)
{
    (void)info;
    Texture2D* texture = m_Texture;
    const int width = texture->GetDataWidth();
    uint8_t* pixels = texture->GetRawImageData();
    // Texture rows run bottom up; the glyph's top row goes highest.
    for (int row = 0; row < raster.height; ++row)
    {
        const int destinationRow = y + raster.height - 1 - row;
        std::memcpy(pixels + static_cast<size_t>(destinationRow) * static_cast<size_t>(width) + static_cast<size_t>(x),
                    raster.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(raster.width),
                    static_cast<size_t>(raster.width));
    }
}

bool Font::PlaceGlyphs(std::vector<PendingGlyph>& glyphs)
{
    Texture2D* texture = m_Texture;
    if (texture == nullptr || texture->GetRawImageData() == nullptr)
        return false;
    const int textureWidth = texture->GetDataWidth();
    const int textureHeight = texture->GetDataHeight();
    // Check every glyph fits before touching the texture, so a failed batch leaves it as it was.
    int packX = m_PackX, packY = m_PackY, shelf = m_ShelfHeight;
    std::vector<std::pair<int, int>> places;
    places.reserve(glyphs.size());
    for (const PendingGlyph& pending : glyphs)
    {
        const int width = pending.raster.width + kGlyphPadding;
        const int height = pending.raster.height + kGlyphPadding;
        if (width > textureWidth || height > textureHeight)
            return false;
        if (packX + width > textureWidth)
        {
            packX = 0;
            packY += shelf;
            shelf = 0;
        }
        if (packY + height > textureHeight)
            return false;
        places.emplace_back(packX, packY);
        packX += width;
        shelf = std::max(shelf, height);
    }
    m_PackX = packX;
    m_PackY = packY;
    m_ShelfHeight = shelf;
    const uint32_t frame = GetDynamicFontFrameCounter();
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const PendingGlyph& pending = glyphs[i];
        const RasterizedGlyph& raster = pending.raster;
        const auto [x, y] = places[i];
        Glyph glyph;
        glyph.lastUsedFrame = frame;
        glyph.info.index = static_cast<int32_t>(pending.key & 0xFFFFFFFFu);
        glyph.info.size = static_cast<int32_t>((pending.key >> 32) & 0xFFFFu);
        glyph.info.style = static_cast<int32_t>((pending.key >> 48) & 0xFFu);
        glyph.info.vert = Rectf(static_cast<float>(raster.left), static_cast<float>(raster.top),
                                static_cast<float>(raster.width), -static_cast<float>(raster.height));
        glyph.info.uv = Rectf(static_cast<float>(x) / static_cast<float>(textureWidth),
                              static_cast<float>(y) / static_cast<float>(textureHeight),
                              static_cast<float>(raster.width) / static_cast<float>(textureWidth),
                              static_cast<float>(raster.height) / static_cast<float>(textureHeight));
        glyph.info.width = raster.advance;
        glyph.info.flipped = false;
        WriteGlyphPixels(glyph.info, raster, x, y);
        m_Glyphs[pending.key] = glyph;
    }
    return true;
}

void Font::RebuildTexture(std::vector<PendingGlyph>& pending)
{
    Texture2D* texture = m_Texture;
    // The glyphs in use this frame come along; the others are dropped.
    const uint32_t frame = GetDynamicFontFrameCounter();
    std::vector<PendingGlyph> glyphs;
    for (const auto& [key, glyph] : m_Glyphs)
    {
        if (glyph.lastUsedFrame != frame)
            continue;
        PendingGlyph kept;
        kept.key = key;
        const int size = static_cast<int>((key >> 32) & 0xFFFFu);
        const int style = static_cast<int>((key >> 48) & 0xFFu);
        if (m_Face->Rasterize(static_cast<uint32_t>(key & 0xFFFFFFFFu), PixelSize(size), style, kept.raster))
            glyphs.push_back(std::move(kept));
    }
    for (PendingGlyph& glyph : pending)
        glyphs.push_back(std::move(glyph));
    // Tall glyphs first pack the shelves tighter.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const PendingGlyph& a, const PendingGlyph& b) {
        return a.raster.height > b.raster.height;
    });

    int width = std::max(texture->GetDataWidth(), kInitialTextureSize);
    int height = std::max(texture->GetDataHeight(), kInitialTextureSize);
    for (;;)
    {
        if (texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, 0))
        {
            std::memset(texture->GetRawImageData(), 0, static_cast<size_t>(width) * static_cast<size_t>(height));
            m_Glyphs.clear();
            m_PackX = m_PackY = m_ShelfHeight = 0;
            if (PlaceGlyphs(glyphs))
                break;
        }
        if (width >= kMaxTextureSize && height >= kMaxTextureSize)
        {
            ReportLogMessage(("Font '" + GetName() + "': the glyphs in use do not fit in the largest font texture").c_str(),
                             0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
            m_Glyphs.clear();
            m_PackX = m_PackY = m_ShelfHeight = 0;
            break;
        }
        if (width <= height)
            width *= 2;
        else
            height *= 2;
    }
    ++m_TextureRebuildCount;
}

void Font::RequestCharacters(const char16_t* text, int length, int size, int style)
{
    if (!IsDynamic() || m_Face == nullptr || text == nullptr || length <= 0)
        return;
    NormalizeSizeAndStyle(size, style);
    const int pixelSize = PixelSize(size);
    if (pixelSize < 1 || pixelSize > FontFace::kMaxPixelSize || !EnsureTexture())
        return;
    std::vector<PendingGlyph> pending;
    for (int i = 0; i < length; ++i)
    {
        uint32_t character = text[i];
        // A surrogate pair is one character.
        if (character >= 0xD800 && character < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            character = 0x10000 + ((character - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        const uint64_t key = GlyphKey(character, size, style);
        if (FindGlyph(character, size, style) != nullptr)
            continue;
        const bool alreadyPending = std::any_of(pending.begin(), pending.end(),
                                                [key](const PendingGlyph& glyph) { return glyph.key == key; });
        if (alreadyPending || !m_Face->HasCharacter(character))
            continue;
        PendingGlyph glyph;
        glyph.key = key;
        if (m_Face->Rasterize(character, pixelSize, style, glyph.raster))
            pending.push_back(std::move(glyph));
    }
    if (pending.empty())
        return;
    if (!PlaceGlyphs(pending))
    {
        RebuildTexture(pending);
        if (Texture2D* texture = m_Texture)
            texture->UpdateImageDataDontTouchMipmap();
        if (s_TextureRebuiltCallback != nullptr)
            s_TextureRebuiltCallback(*this);
        return;
    }
    if (Texture2D* texture = m_Texture)
        texture->UpdateImageDataDontTouchMipmap();
}
