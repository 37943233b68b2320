#include "ScriptingAPI/IMGUI/GUISkin.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"

namespace KestoEngine
{
GUISkin* GUISkin::s_Current = nullptr;

// clang-format off
LINTRA_CLASS(GUISkin, "KestoEngine.dll", "KestoEngine", "GUISkin", ScriptableObject, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_box, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_button, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_label, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_textField, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_window, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CustomStyles, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Styles, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Current, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(OnEnable, lintra::kMethodPrivate)
    LINTRA_METHOD(get_box, lintra::kMethodPublic)
    LINTRA_METHOD(set_box, lintra::kMethodPublic)
    LINTRA_METHOD(get_button, lintra::kMethodPublic)
    LINTRA_METHOD(set_button, lintra::kMethodPublic)
    LINTRA_METHOD(get_label, lintra::kMethodPublic)
    LINTRA_METHOD(set_label, lintra::kMethodPublic)
    LINTRA_METHOD(get_textField, lintra::kMethodPublic)
    LINTRA_METHOD(set_textField, lintra::kMethodPublic)
    LINTRA_METHOD(get_window, lintra::kMethodPublic)
    LINTRA_METHOD(set_window, lintra::kMethodPublic)
    LINTRA_METHOD(get_customStyles, lintra::kMethodPublic)
    LINTRA_METHOD(set_customStyles, lintra::kMethodPublic)
    LINTRA_METHOD(FindStyle, lintra::kMethodPublic)
    LINTRA_METHOD(GetStyle, lintra::kMethodPublic)
    LINTRA_METHOD(Apply, lintra::kMethodPrivate)
    LINTRA_METHOD(MakeCurrent, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGUISkinClasses()
{
}

namespace
{
lintra::String* SkinText(const char* text)
{
    return lintra::NewStringUTF8(text);
}

lintra::String* StyleKey(lintra::String* name)
{
    return System::StringMembers::ToLowerInvariant(name);
}
} // namespace

void GUISkin::ctor()
{
    ScriptableObject::ctor();
}

void GUISkin::OnEnable()
{
    Apply();
}

GUIStyle* GUISkin::Styled(GUIStyle*& style)
{
    if (m_Styles == nullptr)
        Apply();
    return style;
}

GUIStyle* GUISkin::get_box()
{
    return Styled(m_box);
}

void GUISkin::set_box(GUIStyle* value)
{
    m_box = value;
    Apply();
}

GUIStyle* GUISkin::get_button()
{
    return Styled(m_button);
}

void GUISkin::set_button(GUIStyle* value)
{
    m_button = value;
    Apply();
}

GUIStyle* GUISkin::get_label()
{
    return Styled(m_label);
}

void GUISkin::set_label(GUIStyle* value)
{
    m_label = value;
    Apply();
}

GUIStyle* GUISkin::get_textField()
{
    return Styled(m_textField);
}

void GUISkin::set_textField(GUIStyle* value)
{
    m_textField = value;
    Apply();
}

GUIStyle* GUISkin::get_window()
{
    return Styled(m_window);
}

void GUISkin::set_window(GUIStyle* value)
{
    m_window = value;
    Apply();
}

lintra::ArrayOf<GUIStyle*>* GUISkin::get_customStyles()
{
    return m_CustomStyles;
}

void GUISkin::set_customStyles(lintra::ArrayOf<GUIStyle*>* value)
{
    m_CustomStyles = value;
    Apply();
}

void GUISkin::Apply()
{
    if (m_CustomStyles == nullptr)
        m_CustomStyles = lintra::NewArrayOf<GUIStyle*>(lintra::ClassOf<GUIStyle*>(), 0);
    GUIStyle** builtins[] = {&m_box, &m_button, &m_label, &m_textField, &m_window};
    for (GUIStyle** style : builtins)
    {
        if (*style == nullptr)
            *style = GUIStyle::New();
    }
    BuildStyleCache();
}

void GUISkin::BuildStyleCache()
{
    m_Styles = StyleTable::New();
    struct Named
    {
        const char* name;
        GUIStyle* style;
    };
    const Named builtins[] = {{"box", m_box},
                              {"button", m_button},
                              {"label", m_label},
                              {"textfield", m_textField},
                              {"window", m_window}};
    for (const Named& named : builtins)
        m_Styles->set_Item(SkinText(named.name), named.style);
    for (int32_t i = 0; i < m_CustomStyles->Length(); ++i)
    {
        GUIStyle* style = m_CustomStyles->Elements()[i];
        if (style == nullptr)
            continue;
        m_Styles->set_Item(StyleKey(style->get_name()), style);
    }
}

GUIStyle* GUISkin::FindStyle(lintra::String* name)
{
    if (name == nullptr)
        return nullptr;
    if (m_Styles == nullptr)
        Apply();
    GUIStyle* style = nullptr;
    return m_Styles->TryGetValue(StyleKey(name), style) ? style : nullptr;
}

GUIStyle* GUISkin::GetStyle(lintra::String* name)
{
    if (GUIStyle* style = FindStyle(name))
        return style;
    using System::StringMembers::Format;
    Debug::LogWarning(Format(SkinText("Unable to find style '{0}' in skin '{1}'"), name, get_name()));
    return GUIStyle::get_none();
}

void GUISkin::MakeCurrent()
{
    s_Current = this;
    if (m_Styles == nullptr)
        Apply();
}
} // namespace KestoEngine
