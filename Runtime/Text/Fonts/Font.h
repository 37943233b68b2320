#pragma once

#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Text/Fonts/FontFace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Material;
class Texture2D;

// A glyph as text lays it out: where its quad sits around the pen on the baseline (`vert`,
// y up, a negative height reaching below the top), where it lies in the font texture (`uv`,
// normalised), and how far it moves the pen.
struct FontCharacterInfo
{
    int32_t index = 0;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    int32_t size = 0;
    int32_t style = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(size, "size");
        transfer.Transfer(style, "style");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
};

// A font asset. A dynamic font (convert case -2) carries the bytes of a font file and
// rasterises the glyphs text asks for, at any size and style, into its glyph texture; a
// texture that runs out of room is rebuilt larger with the glyphs in use. Any other font has a
// fixed set of glyphs in its texture at its own size.
class Font : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 128;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Font";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kDynamicFont = -2;
    // The glyph texture starts at this side and doubles a side at a time up to the largest.
    static constexpr int kInitialTextureSize = 128;
    static constexpr int kMaxTextureSize = 4096;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    int GetFontSize() const { return static_cast<int>(m_FontSize); }
    float GetKerning() const { return m_Kerning; }
    int32_t GetConvertCase() const { return m_ConvertCase; }
    const PPtr<Material>& GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(Material* material);
    Texture2D* GetTexture() const;
    void SetTexture(Texture2D* texture);
    // Whether the font's bytes opened as a face; the reason when not.
    bool HasFace() const { return m_Face != nullptr; }
    const std::string& GetFaceError() const { return m_FaceError; }

    // Makes the font dynamic over the bytes of a font file at the size, opening its face.
    void SetDynamicFontData(const uint8_t* bytes, size_t size, int fontSize);
    // A fixed glyph set at the font's own size (not dynamic).
    void SetCharacterRects(const std::vector<FontCharacterInfo>& rects, int fontSize);

    // A dynamic font asks its face; another looks among its glyphs at size 0, style 0.
    bool HasCharacter(uint32_t character);
    // Whether a glyph exists at the size and style; marks it used in this frame.
    bool GetCharacterInfo(uint32_t character, int size, int style, FontCharacterInfo& info);
    // The glyph's width times the kerning factor; 0 when it is missing.
    float GetCharacterAdvance(uint32_t character, int size, int style);
    // Rasterises every missing character into the texture (dynamic fonts only).
    void RequestCharacters(const char16_t* text, int length, int size, int style);
    // Baseline to baseline and ascent, in pixels, at a size (0: the font's own).
    float GetLineHeight(int size);
    float GetAscent(int size);

    // How many times the glyph texture was rebuilt, so layouts made before a rebuild are known
    // to be stale.
    uint32_t GetTextureRebuildCount() const { return m_TextureRebuildCount; }
    size_t GetGlyphCount() const { return m_Glyphs.size(); }

    // Called right after a glyph texture rebuild; the scripting layer installs the call of the
    // font's script object.
    using TextureRebuiltCallback = void (*)(Font& font);
    static void SetTextureRebuiltCallback(TextureRebuiltCallback callback);
    static TextureRebuiltCallback GetTextureRebuiltCallback();

    static void RegisterClassCallbacks();

private:
    struct Glyph
    {
        FontCharacterInfo info;
        uint32_t lastUsedFrame = 0;
    };
    struct PendingGlyph
    {
        uint64_t key = 0;
        RasterizedGlyph raster;
    };

    // Size equal to the font's own is 0; a non-dynamic font loses its overrides with a warning.
    void NormalizeSizeAndStyle(int& size, int& style) const;
    int PixelSize(int size) const { return size == 0 ? static_cast<int>(m_FontSize) : size; }
    void OpenFace();
    void RebuildFixedGlyphs();
    Glyph* FindGlyph(uint32_t character, int size, int style);
    bool EnsureTexture();
    // Places the glyphs in the texture; false when one does not fit.
    bool PlaceGlyphs(std::vector<PendingGlyph>& glyphs);
    void RebuildTexture(std::vector<PendingGlyph>& pending);
    void WriteGlyphPixels(const FontCharacterInfo& info, const RasterizedGlyph& raster, int x, int y);

    static uint64_t GlyphKey(uint32_t character, int size, int style)
    {
        return static_cast<uint64_t>(character) | static_cast<uint64_t>(static_cast<uint32_t>(size) & 0xFFFFu) << 32 |
               static_cast<uint64_t>(static_cast<uint32_t>(style) & 0xFFu) << 48;
    }

    // Serialized.
    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.0f;
    float m_CharacterSpacing = 0.0f;
    float m_CharacterPadding = 1.0f;
    int32_t m_ConvertCase = kDynamicFont;
    PPtr<Material> m_DefaultMaterial;
    std::vector<FontCharacterInfo> m_CharacterRects;
    PPtr<Texture2D> m_Texture;
    std::vector<uint8_t> m_FontData;
    float m_FontSize = 16.0f;
    float m_Ascent = 0.0f;
    int32_t m_DefaultStyle = 0;

    // Runtime state.
    std::unique_ptr<FontFace> m_Face;
    std::string m_FaceError;
    std::unordered_map<uint64_t, Glyph> m_Glyphs;
    int m_PackX = 0;
    int m_PackY = 0;
    int m_ShelfHeight = 0;
    uint32_t m_TextureRebuildCount = 0;
    bool m_TextureReady = false;
};

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_FontData, "m_FontData");
    transfer.Align();
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_Ascent, "m_Ascent");
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle");
}
