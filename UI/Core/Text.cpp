#include "UI/Core/Text.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/FontUpdateTracker.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/UIAssembly.h"

#include <algorithm>
#include <cmath>

namespace KestoEngine::UI
{
Material* Text::s_DefaultText = nullptr;

// clang-format off
LINTRA_CLASS(Text, kUIAssembly, "KestoEngine.UI", "Text", MaskableGraphic, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ILayoutElement)
    LINTRA_STATIC_FIELD(s_DefaultText, lintra::kFieldFamily)
    LINTRA_FIELD(m_FontData, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Text, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TextCache, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TextCacheForLayout, lintra::kFieldPrivate)
    LINTRA_FIELD(m_DisableFontTextureChangedCallback, lintra::kFieldFamily)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_cachedTextGenerator, lintra::kMethodPublic)
    LINTRA_METHOD(get_cachedTextGeneratorForLayout, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_defaultMaterial, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_mainTexture, lintra::kMethodPublic)
    LINTRA_METHOD(get_font, lintra::kMethodPublic)
    LINTRA_METHOD(set_font, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_text, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_text, lintra::kMethodPublic)
    LINTRA_METHOD(get_supportRichText, lintra::kMethodPublic)
    LINTRA_METHOD(set_supportRichText, lintra::kMethodPublic)
    LINTRA_METHOD(get_resizeTextForBestFit, lintra::kMethodPublic)
    LINTRA_METHOD(set_resizeTextForBestFit, lintra::kMethodPublic)
    LINTRA_METHOD(get_resizeTextMinSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_resizeTextMinSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_resizeTextMaxSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_resizeTextMaxSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(set_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_horizontalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(set_horizontalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(get_verticalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(set_verticalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(get_lineSpacing, lintra::kMethodPublic)
    LINTRA_METHOD(set_lineSpacing, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontStyle, lintra::kMethodPublic)
    LINTRA_METHOD(set_fontStyle, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(FontTextureChanged, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(UpdateGeometry, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnFillVBO, lintra::kMethodFamily)
    LINTRA_METHOD(GetGenerationSettings, lintra::kMethodPublic)
    LINTRA_METHOD(GetTextAnchorPivot, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_layoutPriority, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTextClasses()
{
}

namespace
{
bool TextObjectLive(KestoEngine::Object* object)
{
    return KestoEngine::Object::op_Implicit(object);
}

// A font size scaled to screen pixels, as the generator is asked for it.
int32_t ScaledFontSize(float pixelsPerUnit, int32_t size)
{
    return std::min(Mathf::FloorToInt(pixelsPerUnit * static_cast<float>(size)), Text::kMaxGeneratedFontSize);
}
} // namespace

void Text::ctor()
{
    m_FontData = FontData::get_defaultFontData();
    m_Text = System::StringMembers::Empty();
    MaskableGraphic::ctor();
}

TextGenerator* Text::get_cachedTextGenerator()
{
    if (m_TextCache == nullptr)
    {
        const int32_t length = m_Text != nullptr ? m_Text->length : 0;
        m_TextCache = length != 0 ? TextGenerator::New(length) : TextGenerator::New();
    }
    return m_TextCache;
}

TextGenerator* Text::get_cachedTextGeneratorForLayout()
{
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = TextGenerator::New();
    return m_TextCacheForLayout;
}

Material* Text::get_defaultMaterial()
{
    if (!TextObjectLive(s_DefaultText))
        s_DefaultText = Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

Texture* Text::get_mainTexture()
{
    Font* font = get_font();
    if (TextObjectLive(font))
    {
        Material* material = font->get_material();
        if (TextObjectLive(material))
        {
            if (Texture* texture = material->get_mainTexture(); TextObjectLive(texture))
                return texture;
        }
    }
    if (TextObjectLive(m_Material))
        return m_Material->get_mainTexture();
    return s_WhiteTexture;
}

Font* Text::get_font()
{
    return m_FontData->m_Font;
}

void Text::set_font(Font* value)
{
    if (KestoEngine::Object::op_Equality(m_FontData->m_Font, value))
        return;
    FontUpdateTracker::UntrackText(this);
    m_FontData->m_Font = value;
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

lintra::String* Text::get_text()
{
    return m_Text;
}

void Text::set_text(lintra::String* value)
{
    if (System::StringMembers::IsNullOrEmpty(value))
    {
        if (System::StringMembers::IsNullOrEmpty(m_Text))
            return;
        m_Text = System::StringMembers::Empty();
        SetVerticesDirty();
        return;
    }
    if (System::StringMembers::Equals(m_Text, value))
        return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

template <class T>
void Text::SetFontSetting(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

bool Text::get_supportRichText()
{
    return m_FontData->m_RichText;
}

void Text::set_supportRichText(bool value)
{
    SetFontSetting(m_FontData->m_RichText, value);
}

bool Text::get_resizeTextForBestFit()
{
    return m_FontData->m_BestFit;
}

void Text::set_resizeTextForBestFit(bool value)
{
    SetFontSetting(m_FontData->m_BestFit, value);
}

int32_t Text::get_resizeTextMinSize()
{
    return m_FontData->m_MinSize;
}

void Text::set_resizeTextMinSize(int32_t value)
{
    SetFontSetting(m_FontData->m_MinSize, value);
}

int32_t Text::get_resizeTextMaxSize()
{
    return m_FontData->m_MaxSize;
}

void Text::set_resizeTextMaxSize(int32_t value)
{
    SetFontSetting(m_FontData->m_MaxSize, value);
}

TextAnchor Text::get_alignment()
{
    return m_FontData->m_Alignment;
}

void Text::set_alignment(TextAnchor value)
{
    SetFontSetting(m_FontData->m_Alignment, value);
}

int32_t Text::get_fontSize()
{
    return m_FontData->m_FontSize;
}

void Text::set_fontSize(int32_t value)
{
    SetFontSetting(m_FontData->m_FontSize, value);
}

HorizontalWrapMode Text::get_horizontalOverflow()
{
    return m_FontData->m_HorizontalOverflow;
}

void Text::set_horizontalOverflow(HorizontalWrapMode value)
{
    SetFontSetting(m_FontData->m_HorizontalOverflow, value);
}

VerticalWrapMode Text::get_verticalOverflow()
{
    return m_FontData->m_VerticalOverflow;
}

void Text::set_verticalOverflow(VerticalWrapMode value)
{
    SetFontSetting(m_FontData->m_VerticalOverflow, value);
}

float Text::get_lineSpacing()
{
    return m_FontData->m_LineSpacing;
}

void Text::set_lineSpacing(float value)
{
    SetFontSetting(m_FontData->m_LineSpacing, value);
}

FontStyle Text::get_fontStyle()
{
    return m_FontData->m_FontStyle;
}

void Text::set_fontStyle(FontStyle value)
{
    SetFontSetting(m_FontData->m_FontStyle, value);
}

float Text::get_pixelsPerUnit()
{
    Canvas* canvas = get_canvas();
    if (!TextObjectLive(canvas))
        return 1.0f;
    Font* font = get_font();
    if (!TextObjectLive(font) || font->get_dynamic())
        return canvas->get_scaleFactor();
    if (m_FontData->m_FontSize <= 0 || font->get_fontSize() <= 0)
        return 1.0f;
    return static_cast<float>(font->get_fontSize()) / static_cast<float>(m_FontData->m_FontSize);
}

void Text::FontTextureChanged()
{
    if (!TextObjectLive(this))
    {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    if (m_DisableFontTextureChangedCallback)
        return;
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable()
{
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisable();
}

void Text::UpdateGeometry()
{
    if (TextObjectLive(get_font()))
        MaskableGraphic::UpdateGeometry();
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings;
    const float pixelsPerUnit = get_pixelsPerUnit();
    settings.generationExtents = Vector2(extents.x * pixelsPerUnit + kEpsilon, extents.y * pixelsPerUnit + kEpsilon);
    Font* font = get_font();
    if (TextObjectLive(font) && font->get_dynamic())
    {
        settings.fontSize = ScaledFontSize(pixelsPerUnit, m_FontData->m_FontSize);
        settings.resizeTextMinSize = ScaledFontSize(pixelsPerUnit, m_FontData->m_MinSize);
        settings.resizeTextMaxSize = ScaledFontSize(pixelsPerUnit, m_FontData->m_MaxSize);
    }
    settings.textAnchor = m_FontData->m_Alignment;
    settings.color = get_color();
    settings.font = font;
    settings.pivot = get_rectTransform()->get_pivot();
    settings.richText = m_FontData->m_RichText;
    settings.lineSpacing = m_FontData->m_LineSpacing;
    settings.fontStyle = m_FontData->m_FontStyle;
    settings.resizeTextForBestFit = m_FontData->m_BestFit;
    settings.updateBounds = false;
    settings.horizontalOverflow = m_FontData->m_HorizontalOverflow;
    settings.verticalOverflow = m_FontData->m_VerticalOverflow;
    return settings;
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    switch (anchor)
    {
    case TextAnchor::UpperLeft: return Vector2(0.0f, 1.0f);
    case TextAnchor::UpperCenter: return Vector2(0.5f, 1.0f);
    case TextAnchor::UpperRight: return Vector2(1.0f, 1.0f);
    case TextAnchor::MiddleLeft: return Vector2(0.0f, 0.5f);
    case TextAnchor::MiddleCenter: return Vector2(0.5f, 0.5f);
    case TextAnchor::MiddleRight: return Vector2(1.0f, 0.5f);
    case TextAnchor::LowerLeft: return Vector2(0.0f, 0.0f);
    case TextAnchor::LowerCenter: return Vector2(0.5f, 0.0f);
    case TextAnchor::LowerRight: return Vector2(1.0f, 0.0f);
    }
    return Vector2(0.0f, 0.0f);
}

void Text::OnFillVBO(VertexList* vbo)
{
    if (!TextObjectLive(get_font()))
        return;
    m_DisableFontTextureChangedCallback = true;
    const Rect rect = get_rectTransform()->get_rect();
    TextGenerator* generator = get_cachedTextGenerator();
    generator->Populate(m_Text, GetGenerationSettings(rect.get_size()));

    // One offset for the whole block: the alignment corner lands on a pixel, the glyphs keep
    // their sub-pixel places relative to it.
    const Vector2 pivot = GetTextAnchorPivot(m_FontData->m_Alignment);
    const Vector2 reference(pivot.x == 1.0f ? rect.get_xMax() : rect.get_xMin(),
                            pivot.y == 0.0f ? rect.get_yMin() : rect.get_yMax());
    const Vector2 adjusted = PixelAdjustPoint(reference);
    const Vector2 roundingOffset(adjusted.x - reference.x, adjusted.y - reference.y);
    const bool shifted = roundingOffset.x != 0.0f || roundingOffset.y != 0.0f;

    const float unitsPerPixel = 1.0f / get_pixelsPerUnit();
    lintra::List<UIVertex>* verts = generator->get_verts();
    const int32_t count = verts->get_Count();
    const int32_t first = vbo->get_Count();
    // Grown at least twofold, as Add would: a text that gains a glyph a frame (typing) must not
    // reallocate the pooled list every frame.
    if (vbo->get_Capacity() < first + count)
        vbo->set_Capacity(std::max(first + count, vbo->get_Capacity() * 2));
    if (count > 0)
    {
        const UIVertex* source = verts->_items->Elements();
        UIVertex* target = vbo->_items->Elements() + first;
        for (int32_t i = 0; i < count; ++i)
        {
            UIVertex vertex = source[i];
            vertex.position = Vector3(vertex.position.x * unitsPerPixel, vertex.position.y * unitsPerPixel,
                                      vertex.position.z * unitsPerPixel);
            if (shifted)
            {
                vertex.position.x += roundingOffset.x;
                vertex.position.y += roundingOffset.y;
            }
            target[i] = vertex;
        }
        vbo->_size = first + count;
        ++vbo->_version;
    }
    m_DisableFontTextureChangedCallback = false;
}

void Text::CalculateLayoutInputHorizontal()
{
}

void Text::CalculateLayoutInputVertical()
{
}

float Text::get_minWidth()
{
    return 0.0f;
}

float Text::get_preferredWidth()
{
    const TextGenerationSettings settings = GetGenerationSettings(Vector2(0.0f, 0.0f));
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

float Text::get_flexibleWidth()
{
    return -1.0f;
}

float Text::get_minHeight()
{
    return 0.0f;
}

float Text::get_preferredHeight()
{
    const Vector2 extents(get_rectTransform()->get_rect().get_width(), 0.0f);
    const TextGenerationSettings settings = GetGenerationSettings(extents);
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}

float Text::get_flexibleHeight()
{
    return -1.0f;
}

int32_t Text::get_layoutPriority()
{
    return 0;
}
} // namespace KestoEngine::UI
