#include "ScriptingAPI/IMGUI/GUIContent.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
GUIContent* GUIContent::s_None = nullptr;
GUIContent* GUIContent::s_Text = nullptr;
GUIContent* GUIContent::s_Image = nullptr;

// clang-format off
LINTRA_CLASS(GUIContent, "KestoEngine.dll", "KestoEngine", "GUIContent", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_Text, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Image, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tooltip, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_None, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Text, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Image, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(Texture*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, Texture*))
    LINTRA_METHOD(get_text, lintra::kMethodPublic)
    LINTRA_METHOD(set_text, lintra::kMethodPublic)
    LINTRA_METHOD(get_image, lintra::kMethodPublic)
    LINTRA_METHOD(set_image, lintra::kMethodPublic)
    LINTRA_METHOD(get_tooltip, lintra::kMethodPublic)
    LINTRA_METHOD(set_tooltip, lintra::kMethodPublic)
    LINTRA_METHOD(get_none, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUIContentClasses()
{
}

void GUIContent::ctor()
{
    m_Text = lintra::NewStringUTF8("");
    m_Tooltip = lintra::NewStringUTF8("");
}

void GUIContent::ctor(lintra::String* text)
{
    ctor();
    m_Text = text;
}

void GUIContent::ctor(Texture* image)
{
    ctor();
    m_Image = image;
}

void GUIContent::ctor(lintra::String* text, Texture* image)
{
    ctor();
    m_Text = text;
    m_Image = image;
}

GUIContent* GUIContent::New(lintra::String* text)
{
    auto* content = lintra::New<GUIContent>(&lintra::ClassStorage<GUIContent>());
    content->ctor(text);
    return content;
}

lintra::String* GUIContent::get_text()
{
    return m_Text;
}

void GUIContent::set_text(lintra::String* value)
{
    m_Text = value;
}

Texture* GUIContent::get_image()
{
    return m_Image;
}

void GUIContent::set_image(Texture* value)
{
    m_Image = value;
}

lintra::String* GUIContent::get_tooltip()
{
    return m_Tooltip;
}

void GUIContent::set_tooltip(lintra::String* value)
{
    m_Tooltip = value;
}

GUIContent* GUIContent::Temp(lintra::String* text)
{
    if (s_Text == nullptr)
        s_Text = New(nullptr);
    s_Text->m_Text = text;
    return s_Text;
}

GUIContent* GUIContent::Temp(Texture* image)
{
    if (s_Image == nullptr)
        s_Image = New(nullptr);
    s_Image->m_Image = image;
    return s_Image;
}

void GUIContent::ClearStaticCache()
{
    // The temporary contents must not keep a script's texture alive after the pass.
    if (s_Text != nullptr)
        s_Text->m_Text = nullptr;
    if (s_Image != nullptr)
        s_Image->m_Image = nullptr;
}

GUIContent* GUIContent::get_none()
{
    if (s_None == nullptr)
        s_None = New(lintra::NewStringUTF8(""));
    return s_None;
}
} // namespace KestoEngine
