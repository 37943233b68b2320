#include "ScriptingAPI/IMGUI/GUIStyleState.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUIStyleState, "KestoEngine.dll", "KestoEngine", "GUIStyleState", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(m_SourceStyle, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_background, lintra::kMethodPublic)
    LINTRA_METHOD(set_background, lintra::kMethodPublic)
    LINTRA_METHOD(get_textColor, lintra::kMethodPublic)
    LINTRA_METHOD(set_textColor, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUIStyleStateClasses()
{
}

void GUIStyleState::ctor()
{
    Init();
}

GUIStyleState* GUIStyleState::FromStyle(lintra::Object* sourceStyle, intptr_t source)
{
    auto* state = lintra::New<GUIStyleState>(&lintra::ClassStorage<GUIStyleState>());
    state->m_SourceStyle = sourceStyle;
    state->m_Ptr = source;
    return state;
}

void GUIStyleState::Finalize()
{
    if (m_SourceStyle == nullptr && m_Ptr != 0)
        Cleanup();
}

Texture2D* GUIStyleState::get_background()
{
    return GetBackgroundInternal();
}

void GUIStyleState::set_background(Texture2D* value)
{
    SetBackgroundInternal(value);
}

Color GUIStyleState::get_textColor()
{
    Color value;
    INTERNAL_get_textColor(value);
    return value;
}

void GUIStyleState::set_textColor(Color value)
{
    INTERNAL_set_textColor(value);
}

void GUIStyleState::Init()
{
    static void (*s_Function)(GUIStyleState*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyleState::Init()")(this);
}

void GUIStyleState::Cleanup()
{
    static void (*s_Function)(GUIStyleState*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyleState::Cleanup()")(this);
}

void GUIStyleState::SetBackgroundInternal(Texture2D* value)
{
    static void (*s_Function)(GUIStyleState*, Texture2D*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyleState::SetBackgroundInternal(KestoEngine.Texture2D)")(this, value);
}

Texture2D* GUIStyleState::GetBackgroundInternal()
{
    static Texture2D* (*s_Function)(GUIStyleState*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIStyleState::GetBackgroundInternal()")(this);
}

void GUIStyleState::INTERNAL_get_textColor(Color& value)
{
    static void (*s_Function)(GUIStyleState*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyleState::INTERNAL_get_textColor(KestoEngine.Color&)")(this, &value);
}

void GUIStyleState::INTERNAL_set_textColor(Color& value)
{
    static void (*s_Function)(GUIStyleState*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyleState::INTERNAL_set_textColor(KestoEngine.Color&)")(this, &value);
}
} // namespace KestoEngine
