#include "UI/Core/FontData.h"

#include "ScriptingAPI/Core/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(FontData, kUIAssembly, "KestoEngine.UI", "FontData", lintra::Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_IMPLEMENTS(ISerializationCallbackReceiver)
    LINTRA_FIELD(m_Font, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "font")
    LINTRA_FIELD(m_FontSize, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "fontSize")
    LINTRA_FIELD(m_FontStyle, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "fontStyle")
    LINTRA_FIELD(m_BestFit, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MinSize, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MaxSize, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Alignment, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "alignment")
    LINTRA_FIELD(m_RichText, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "richText")
    LINTRA_FIELD(m_HorizontalOverflow, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_VerticalOverflow, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_LineSpacing, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_defaultFontData, lintra::kMethodPublic)
    LINTRA_METHOD(get_font, lintra::kMethodPublic)
    LINTRA_METHOD(set_font, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontStyle, lintra::kMethodPublic)
    LINTRA_METHOD(set_fontStyle, lintra::kMethodPublic)
    LINTRA_METHOD(get_bestFit, lintra::kMethodPublic)
    LINTRA_METHOD(set_bestFit, lintra::kMethodPublic)
    LINTRA_METHOD(get_minSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_minSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_maxSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_maxSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(set_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(get_richText, lintra::kMethodPublic)
    LINTRA_METHOD(set_richText, lintra::kMethodPublic)
    LINTRA_METHOD(get_horizontalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(set_horizontalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(get_verticalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(set_verticalOverflow, lintra::kMethodPublic)
    LINTRA_METHOD(get_lineSpacing, lintra::kMethodPublic)
    LINTRA_METHOD(set_lineSpacing, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnBeforeSerialize, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnAfterDeserialize, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkFontDataClasses()
{
}

void FontData::ctor()
{
}

FontData* FontData::New()
{
    auto* made = lintra::New<FontData>(&lintra::ClassStorage<FontData>());
    made->ctor();
    return made;
}

FontData* FontData::get_defaultFontData()
{
    FontData* data = New();
    data->m_FontSize = 14;
    data->m_LineSpacing = 1.0f;
    data->m_FontStyle = FontStyle::Normal;
    data->m_BestFit = false;
    data->m_MinSize = 10;
    data->m_MaxSize = 40;
    data->m_Alignment = TextAnchor::UpperLeft;
    data->m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    data->m_VerticalOverflow = VerticalWrapMode::Truncate;
    data->m_RichText = true;
    return data;
}

void FontData::OnBeforeSerialize()
{
}

void FontData::OnAfterDeserialize()
{
    m_FontSize = Mathf::Clamp(m_FontSize, 0, kMaxStoredFontSize);
    m_MinSize = Mathf::Clamp(m_MinSize, 0, kMaxStoredFontSize);
    m_MaxSize = Mathf::Clamp(m_MaxSize, 0, kMaxStoredFontSize);
}
} // namespace KestoEngine::UI
