#pragma once

#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "UI/Core/FontData.h"
#include "UI/Core/MaskableGraphic.h"

// The graphic that draws a string in a font: laid out by the engine's text generator at the size
// the text has on screen (so a dynamic font rasterises its glyphs at screen size), then scaled
// back into the rectangle with the whole block moved so that its alignment corner sits on a
// pixel. It reports its preferred size to the layout and lays itself out again after its font's
// glyph texture is rebuilt.
namespace KestoEngine
{
struct TextGenerator;
}

namespace KestoEngine::UI
{
struct Text : MaskableGraphic
{
    LINTRA_OBJECT(Text, MaskableGraphic)

    // Added to both generation extents, so that a text exactly as wide as its rectangle fits.
    static constexpr float kEpsilon = 0.0001f;
    // The largest font size the generator is asked for, after the canvas's scale.
    static constexpr int32_t kMaxGeneratedFontSize = 1000;
    static Material* s_DefaultText;

    FontData* m_FontData;
    lintra::String* m_Text;
    TextGenerator* m_TextCache;
    TextGenerator* m_TextCacheForLayout;
    bool m_DisableFontTextureChangedCallback;

    void ctor();

    TextGenerator* get_cachedTextGenerator();
    TextGenerator* get_cachedTextGeneratorForLayout();
    Material* get_defaultMaterial() override;
    Texture* get_mainTexture() override;

    Font* get_font();
    // A new font moves the text to that font's tracking.
    void set_font(Font* value);
    virtual lintra::String* get_text();
    // Null or empty stores the empty string and marks only the vertices.
    virtual void set_text(lintra::String* value);

    bool get_supportRichText();
    void set_supportRichText(bool value);
    bool get_resizeTextForBestFit();
    void set_resizeTextForBestFit(bool value);
    int32_t get_resizeTextMinSize();
    void set_resizeTextMinSize(int32_t value);
    int32_t get_resizeTextMaxSize();
    void set_resizeTextMaxSize(int32_t value);
    TextAnchor get_alignment();
    void set_alignment(TextAnchor value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    HorizontalWrapMode get_horizontalOverflow();
    void set_horizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode get_verticalOverflow();
    void set_verticalOverflow(VerticalWrapMode value);
    float get_lineSpacing();
    void set_lineSpacing(float value);
    FontStyle get_fontStyle();
    void set_fontStyle(FontStyle value);

    // Generator pixels per rectangle unit: the canvas's scale for a dynamic font (or none), the
    // font's own size over the text's for a bitmap font, 1 without a canvas.
    float get_pixelsPerUnit();

    // Called by the font tracker after the font's glyph texture was rebuilt.
    void FontTextureChanged();

    void OnEnable() override;
    void OnDisable() override;
    // Without a font the previous geometry stays.
    void UpdateGeometry() override;
    void OnFillVBO(VertexList* vbo) override;

    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);

    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical();
    virtual float get_minWidth();
    virtual float get_preferredWidth();
    virtual float get_flexibleWidth();
    virtual float get_minHeight();
    virtual float get_preferredHeight();
    virtual float get_flexibleHeight();
    virtual int32_t get_layoutPriority();

private:
    // Stores the changed value and marks vertices and layout.
    template <class T>
    void SetFontSetting(T& field, T value);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkTextClasses();
} // namespace KestoEngine::UI
