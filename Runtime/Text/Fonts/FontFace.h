#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Font styles as fonts and text take them: bold and italic are made from the regular face.
enum FontStyle : int32_t
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
    kFontStyleBoldItalic = 3,
};

// One glyph as FreeType rasterised it: an 8-bit coverage bitmap, top row first, placed
// `left` pixels right of the pen and `top` pixels above the baseline.
struct RasterizedGlyph
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0.0f;
    std::vector<uint8_t> pixels;
};

// A font face opened by FreeType over a private copy of the font's bytes. Each face owns its
// FreeType library, so faces on different objects never share state.
class FontFace
{
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False, with FreeType's reason in `error`, when the bytes are no face FreeType can open.
    bool Open(const uint8_t* bytes, size_t size, std::string& error);
    bool IsOpen() const;

    bool HasCharacter(uint32_t character) const;
    // Pixel sizes from 1 to 500; other sizes and characters the face lacks answer false.
    bool Rasterize(uint32_t character, int pixelSize, int style, RasterizedGlyph& glyph);
    // The distance from baseline to baseline and the ascent, in pixels at the size.
    float GetLineHeight(int pixelSize);
    float GetAscent(int pixelSize);

    static constexpr int kMaxPixelSize = 500;

private:
    bool SetPixelSize(int pixelSize);

    struct State;
    std::unique_ptr<State> m_State;
};
