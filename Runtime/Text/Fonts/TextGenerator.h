#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>
#include <string>
#include <string_view>

class Font;
class TextLayout;

// The vertex of a glyph quad, laid out as scripts read it (60 bytes).
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};
static_assert(sizeof(UIVertex) == 60);

// A character's cursor position (left edge, top of its line) and advance.
struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth = 0.0f;
};
static_assert(sizeof(UICharInfo) == 12);

// A line's first character and its height in pixels.
struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
};
static_assert(sizeof(UILineInfo) == 8);

enum TextAnchor : int32_t
{
    kUpperLeft = 0,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
};

enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1,
};

enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1,
};

// What a text is laid out with. The extents are the rectangle's size; the pivot is where its
// origin lies in it (0, 0 the lower left, 1, 1 the upper right). A font size of 0 is the
// font's own.
struct TextGenerationSettings
{
    Font* font = nullptr;
    ColorRGBA color = ColorRGBA(0, 0, 0, 255);
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    bool richText = true;
    bool resizeTextForBestFit = false;
    float lineSpacing = 1.0f;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool updateBounds = false;
    int32_t anchor = kUpperLeft;
    Vector2f extents;
    Vector2f pivot;
    // Passed as off by the scripts' generator; kept for the layout's key.
    bool keepVertsInPlace = false;
    bool generateOutOfBounds = false;
};

// Lays text out into glyph quads (four vertices a quad: top left, top right, bottom right,
// bottom left), with a cursor record for every UTF-16 unit and one for the end of the text,
// and a record for every drawn line. Equal inputs against an unchanged font texture reuse the
// cached layout. Main thread only.
class TextGenerator
{
public:
    // The largest quad count a 16-bit index buffer addresses.
    static constexpr int kMaxQuads = 65535 / 4;

    // Clears the valid flag and returns false at once for a null font; else lays out, fills the
    // results and sets the valid flag.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    // The same for UTF-16 text as scripts hold it; equal text reaches the same cached layout
    // either way.
    bool Populate(std::u16string_view text, const TextGenerationSettings& settings);

    bool IsValid() const { return m_Valid; }
    const DynamicArray<UIVertex>& GetVertices() const { return m_Vertices; }
    const DynamicArray<UICharInfo>& GetCharacters() const { return m_Characters; }
    const DynamicArray<UILineInfo>& GetLines() const { return m_Lines; }
    Vector2f GetExtents() const { return m_Extents; }
    int32_t GetVertexCount() const { return m_Valid ? m_VertexCount : 0; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    // Whether the last Populate took its layout from the cache.
    bool LastLayoutWasCached() const { return m_LastLayoutCached; }
    // How many layouts were asked of this generator, so callers that promise to skip the
    // engine can be held to it.
    uint32_t GetPopulateCount() const { return m_PopulateCount; }

private:
    bool PopulateUnits(std::u16string_view units, const TextGenerationSettings& settings);
    // Caches a copy of an out-of-bounds layout under the key of the same text laid out in bounds.
    void CacheInBoundsCopy(std::u16string_view units, const TextGenerationSettings& settings, const TextLayout& layout);
    void BuildKey(std::u16string_view units, const TextGenerationSettings& settings);

    DynamicArray<UIVertex> m_Vertices;
    DynamicArray<UICharInfo> m_Characters;
    DynamicArray<UILineInfo> m_Lines;
    bool m_Valid = false;
    Vector2f m_Extents;
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
    bool m_LastLayoutCached = false;
    uint32_t m_PopulateCount = 0;
    // Reused so that a cache hit builds its key without allocating, and the text's conversions
    // (to UTF-16, or through UTF-8 for lone surrogates) keep their room between layouts.
    std::string m_Key;
    DynamicArray<char16_t> m_Units{kMemUTF16String};
    std::string m_Bytes;
};
