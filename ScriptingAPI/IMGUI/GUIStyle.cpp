#include "ScriptingAPI/IMGUI/GUIStyle.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Text/Font.h"

namespace KestoEngine
{
GUIStyle* GUIStyle::s_None = nullptr;

// clang-format off
LINTRA_STRUCT(Internal_DrawArguments, "KestoEngine.dll", "KestoEngine", "Internal_DrawArguments", lintra::kClassNotPublic)
    LINTRA_FIELD(target, lintra::kFieldPublic)
    LINTRA_FIELD(position, lintra::kFieldPublic)
    LINTRA_FIELD(isHover, lintra::kFieldPublic)
    LINTRA_FIELD(isActive, lintra::kFieldPublic)
    LINTRA_FIELD(on, lintra::kFieldPublic)
    LINTRA_FIELD(hasKeyboardFocus, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(GUIStyle, "KestoEngine.dll", "KestoEngine", "GUIStyle", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Hover, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Active, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Focused, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OnNormal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OnHover, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OnActive, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OnFocused, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Border, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Padding, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Margin, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Overflow, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_None, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_name, lintra::kMethodPublic)
    LINTRA_METHOD(set_name, lintra::kMethodPublic)
    LINTRA_METHOD(get_normal, lintra::kMethodPublic)
    LINTRA_METHOD(get_hover, lintra::kMethodPublic)
    LINTRA_METHOD(get_active, lintra::kMethodPublic)
    LINTRA_METHOD(get_border, lintra::kMethodPublic)
    LINTRA_METHOD(set_border, lintra::kMethodPublic)
    LINTRA_METHOD(get_margin, lintra::kMethodPublic)
    LINTRA_METHOD(set_margin, lintra::kMethodPublic)
    LINTRA_METHOD(get_padding, lintra::kMethodPublic)
    LINTRA_METHOD(set_padding, lintra::kMethodPublic)
    LINTRA_METHOD(get_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(set_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(get_contentOffset, lintra::kMethodPublic)
    LINTRA_METHOD(set_contentOffset, lintra::kMethodPublic)
    LINTRA_METHOD(get_font, lintra::kMethodPublic)
    LINTRA_METHOD(get_none, lintra::kMethodPublic)
    LINTRA_METHOD(op_Implicit, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUIStyleClasses()
{
}

namespace
{
template <class Value>
Value CallStyleGetter(GUIStyle* self, Value (*&slot)(GUIStyle*), const char* signature)
{
    return BindInternalCall(slot, signature)(lintra::NotNull(self));
}

template <class Value>
void CallStyleSetter(GUIStyle* self, void (*&slot)(GUIStyle*, Value), const char* signature, Value value)
{
    BindInternalCall(slot, signature)(lintra::NotNull(self), value);
}
} // namespace

void GUIStyle::ctor()
{
    Init();
}

GUIStyle* GUIStyle::New()
{
    auto* style = lintra::New<GUIStyle>(&lintra::ClassStorage<GUIStyle>());
    style->ctor();
    return style;
}

void GUIStyle::Finalize()
{
    // A style whose making failed owns nothing.
    if (m_Ptr != 0)
        Cleanup();
}

lintra::String* GUIStyle::get_name()
{
    static lintra::String* (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_name()");
}

void GUIStyle::set_name(lintra::String* value)
{
    static void (*s_Function)(GUIStyle*, lintra::String*) = nullptr;
    CallStyleSetter(this, s_Function, "KestoEngine.GUIStyle::set_name(System.String)", value);
}

GUIStyleState* GUIStyle::State(GUIStyleState*& cache, int32_t index)
{
    if (cache == nullptr)
        cache = GUIStyleState::FromStyle(this, GetStyleStatePtr(index));
    return cache;
}

RectOffset* GUIStyle::Offset(RectOffset*& cache, int32_t index)
{
    if (cache == nullptr)
        cache = RectOffset::FromStyle(this, GetRectOffsetPtr(index));
    return cache;
}

GUIStyleState* GUIStyle::get_normal()
{
    return State(m_Normal, 0);
}

GUIStyleState* GUIStyle::get_hover()
{
    return State(m_Hover, 1);
}

GUIStyleState* GUIStyle::get_active()
{
    return State(m_Active, 2);
}

GUIStyleState* GUIStyle::get_onNormal()
{
    return State(m_OnNormal, 4);
}

RectOffset* GUIStyle::get_border()
{
    return Offset(m_Border, 0);
}

void GUIStyle::set_border(RectOffset* value)
{
    AssignRectOffset(0, lintra::NotNull(value)->m_Ptr);
}

RectOffset* GUIStyle::get_margin()
{
    return Offset(m_Margin, 1);
}

void GUIStyle::set_margin(RectOffset* value)
{
    AssignRectOffset(1, lintra::NotNull(value)->m_Ptr);
}

RectOffset* GUIStyle::get_padding()
{
    return Offset(m_Padding, 2);
}

void GUIStyle::set_padding(RectOffset* value)
{
    AssignRectOffset(2, lintra::NotNull(value)->m_Ptr);
}

RectOffset* GUIStyle::get_overflow()
{
    return Offset(m_Overflow, 3);
}

TextAnchor GUIStyle::get_alignment()
{
    static TextAnchor (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_alignment()");
}

void GUIStyle::set_alignment(TextAnchor value)
{
    static void (*s_Function)(GUIStyle*, TextAnchor) = nullptr;
    CallStyleSetter(this, s_Function, "KestoEngine.GUIStyle::set_alignment(KestoEngine.TextAnchor)", value);
}

bool GUIStyle::get_wordWrap()
{
    static int32_t (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_wordWrap()") != 0;
}

void GUIStyle::set_wordWrap(bool value)
{
    static void (*s_Function)(GUIStyle*, int32_t) = nullptr;
    CallStyleSetter<int32_t>(this, s_Function, "KestoEngine.GUIStyle::set_wordWrap(System.Boolean)", value ? 1 : 0);
}

Vector2 GUIStyle::get_contentOffset()
{
    Vector2 value;
    static void (*s_Function)(GUIStyle*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::INTERNAL_get_contentOffset(KestoEngine.Vector2&)")(
        lintra::NotNull(this), &value);
    return value;
}

void GUIStyle::set_contentOffset(Vector2 value)
{
    static void (*s_Function)(GUIStyle*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::INTERNAL_set_contentOffset(KestoEngine.Vector2&)")(
        lintra::NotNull(this), &value);
}

float GUIStyle::get_fixedWidth()
{
    static float (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_fixedWidth()");
}

void GUIStyle::set_fixedWidth(float value)
{
    static void (*s_Function)(GUIStyle*, float) = nullptr;
    CallStyleSetter(this, s_Function, "KestoEngine.GUIStyle::set_fixedWidth(System.Single)", value);
}

float GUIStyle::get_fixedHeight()
{
    static float (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_fixedHeight()");
}

void GUIStyle::set_fixedHeight(float value)
{
    static void (*s_Function)(GUIStyle*, float) = nullptr;
    CallStyleSetter(this, s_Function, "KestoEngine.GUIStyle::set_fixedHeight(System.Single)", value);
}

bool GUIStyle::get_stretchWidth()
{
    static int32_t (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_stretchWidth()") != 0;
}

void GUIStyle::set_stretchWidth(bool value)
{
    static void (*s_Function)(GUIStyle*, int32_t) = nullptr;
    CallStyleSetter<int32_t>(this, s_Function, "KestoEngine.GUIStyle::set_stretchWidth(System.Boolean)", value ? 1 : 0);
}

bool GUIStyle::get_stretchHeight()
{
    static int32_t (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_stretchHeight()") != 0;
}

void GUIStyle::set_stretchHeight(bool value)
{
    static void (*s_Function)(GUIStyle*, int32_t) = nullptr;
    CallStyleSetter<int32_t>(this, s_Function, "KestoEngine.GUIStyle::set_stretchHeight(System.Boolean)", value ? 1 : 0);
}

int32_t GUIStyle::get_fontSize()
{
    static int32_t (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::get_fontSize()");
}

void GUIStyle::set_fontSize(int32_t value)
{
    static void (*s_Function)(GUIStyle*, int32_t) = nullptr;
    CallStyleSetter(this, s_Function, "KestoEngine.GUIStyle::set_fontSize(System.Int32)", value);
}

Font* GUIStyle::get_font()
{
    static Font* (*s_Function)(GUIStyle*) = nullptr;
    return CallStyleGetter(this, s_Function, "KestoEngine.GUIStyle::GetFontInternal()");
}

float GUIStyle::get_lineHeight()
{
    static float (*s_Function)(intptr_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)")(
        lintra::NotNull(this)->m_Ptr);
}

lintra::String* GUIStyle::ToString()
{
    return System::StringMembers::Format(lintra::NewStringUTF8("GUIStyle '{0}'"), get_name());
}

void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Internal_DrawArguments arguments;
    arguments.target = lintra::NotNull(this)->m_Ptr;
    arguments.position = position;
    arguments.isHover = isHover ? 1 : 0;
    arguments.isActive = isActive ? 1 : 0;
    arguments.on = on ? 1 : 0;
    arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
    static void (*s_Function)(GUIContent*, Internal_DrawArguments*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.GUIStyle::Internal_Draw(KestoEngine.GUIContent,KestoEngine.Internal_DrawArguments&)")(
        content, &arguments);
}

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    static void (*s_Function)(GUIStyle*, Rect*, GUIContent*, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(KestoEngine.GUIStyle,KestoEngine.Rect&,"
                                 "KestoEngine.GUIContent,System.Int32,System.Boolean)")(lintra::NotNull(this), &position,
                                                                                       content, controlID, on ? 1 : 0);
}

Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    Vector2 size;
    static void (*s_Function)(intptr_t, GUIContent*, Vector2*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.GUIStyle::Internal_CalcSize(System.IntPtr,KestoEngine.GUIContent,KestoEngine.Vector2&)")(
        lintra::NotNull(this)->m_Ptr, content, &size);
    return size;
}

float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    static float (*s_Function)(intptr_t, GUIContent*, float) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,KestoEngine.GUIContent,System.Single)")(
        lintra::NotNull(this)->m_Ptr, content, width);
}

void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    static void (*s_Function)(intptr_t, GUIContent*, float*, float*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,KestoEngine.GUIContent,"
                                 "System.Single&,System.Single&)")(lintra::NotNull(this)->m_Ptr, content, &minWidth,
                                                                  &maxWidth);
}

GUIStyle* GUIStyle::op_Implicit(lintra::String* name)
{
    if (GUISkin::s_Current == nullptr)
    {
        Debug::LogError(lintra::NewStringUTF8("Unable to use a named GUIStyle without a current skin. Most likely you "
                                              "need to move your GUIStyle initialization code to OnGUI"));
        return get_none();
    }
    return GUISkin::s_Current->GetStyle(name);
}

GUIStyle* GUIStyle::get_none()
{
    if (s_None == nullptr)
        s_None = New();
    return s_None;
}

void GUIStyle::Init()
{
    static void (*s_Function)(GUIStyle*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::Init()")(this);
}

void GUIStyle::Cleanup()
{
    static void (*s_Function)(GUIStyle*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::Cleanup()")(this);
}

intptr_t GUIStyle::GetStyleStatePtr(int32_t index)
{
    static intptr_t (*s_Function)(GUIStyle*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIStyle::GetStyleStatePtr(System.Int32)")(lintra::NotNull(this),
                                                                                               index);
}

intptr_t GUIStyle::GetRectOffsetPtr(int32_t index)
{
    static intptr_t (*s_Function)(GUIStyle*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIStyle::GetRectOffsetPtr(System.Int32)")(lintra::NotNull(this),
                                                                                               index);
}

void GUIStyle::AssignRectOffset(int32_t index, intptr_t source)
{
    static void (*s_Function)(GUIStyle*, int32_t, intptr_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIStyle::AssignRectOffset(System.Int32,System.IntPtr)")(
        lintra::NotNull(this), index, source);
}
} // namespace KestoEngine
