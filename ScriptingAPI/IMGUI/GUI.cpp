#include "ScriptingAPI/IMGUI/GUI.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"

#include <algorithm>

namespace KestoEngine
{
GUISkin* GUI::s_Skin = nullptr;

// clang-format off
LINTRA_CLASS(GUI, "KestoEngine.dll", "KestoEngine", "GUI", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_Skin, lintra::kFieldPrivate)
    LINTRA_METHOD(get_color, lintra::kMethodPublic)
    LINTRA_METHOD(set_color, lintra::kMethodPublic)
    LINTRA_METHOD(get_backgroundColor, lintra::kMethodPublic)
    LINTRA_METHOD(set_backgroundColor, lintra::kMethodPublic)
    LINTRA_METHOD(get_changed, lintra::kMethodPublic)
    LINTRA_METHOD(set_changed, lintra::kMethodPublic)
    LINTRA_METHOD(get_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(set_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(get_skin, lintra::kMethodPublic)
    LINTRA_METHOD(set_skin, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Label, void (*)(Rect, lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Label, void (*)(Rect, GUIContent*, GUIStyle*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Button, bool (*)(Rect, lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Button, bool (*)(Rect, GUIContent*, GUIStyle*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(DrawTexture, void (*)(Rect, Texture*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Window, Rect (*)(int32_t, Rect, GUI::WindowFunction*, lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(ModalWindow, lintra::kMethodPublic)
    LINTRA_METHOD(CallWindowDelegate, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(GUI::WindowFunction, "KestoEngine.dll", "KestoEngine", "GUI/WindowFunction", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkGUIClasses()
{
}

namespace
{
constexpr int32_t kBoxHint = 0x426f78; // "Box"

Color GetGUIColor(const char* signature, void (*&slot)(Color*))
{
    Color value;
    BindInternalCall(slot, signature)(&value);
    return value;
}

EventType GUIEventType()
{
    return static_cast<EventType>(Event::get_current()->get_type());
}
} // namespace

Color GUI::get_color()
{
    static void (*s_Function)(Color*) = nullptr;
    return GetGUIColor("KestoEngine.GUI::INTERNAL_get_color(KestoEngine.Color&)", s_Function);
}

void GUI::set_color(Color value)
{
    static void (*s_Function)(Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_set_color(KestoEngine.Color&)")(&value);
}

Color GUI::get_backgroundColor()
{
    static void (*s_Function)(Color*) = nullptr;
    return GetGUIColor("KestoEngine.GUI::INTERNAL_get_backgroundColor(KestoEngine.Color&)", s_Function);
}

void GUI::set_backgroundColor(Color value)
{
    static void (*s_Function)(Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_set_backgroundColor(KestoEngine.Color&)")(&value);
}

Color GUI::get_contentColor()
{
    static void (*s_Function)(Color*) = nullptr;
    return GetGUIColor("KestoEngine.GUI::INTERNAL_get_contentColor(KestoEngine.Color&)", s_Function);
}

void GUI::set_contentColor(Color value)
{
    static void (*s_Function)(Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_set_contentColor(KestoEngine.Color&)")(&value);
}

bool GUI::get_changed()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUI::get_changed()")() != 0;
}

void GUI::set_changed(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::set_changed(System.Boolean)")(value ? 1 : 0);
}

bool GUI::get_enabled()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUI::get_enabled()")() != 0;
}

void GUI::set_enabled(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::set_enabled(System.Boolean)")(value ? 1 : 0);
}

GUISkin* GUI::get_skin()
{
    if (s_Skin == nullptr)
        set_skin(nullptr);
    return s_Skin;
}

void GUI::set_skin(GUISkin* value)
{
    if (value == nullptr)
        value = GUIUtility::GetDefaultSkin();
    s_Skin = value;
    value->MakeCurrent();
}

void GUI::Label(Rect position, lintra::String* text)
{
    Label(position, GUIContent::Temp(text), get_skin()->get_label());
}

void GUI::Label(Rect position, Texture* image)
{
    Label(position, GUIContent::Temp(image), get_skin()->get_label());
}

void GUI::Label(Rect position, GUIContent* content)
{
    Label(position, content, get_skin()->get_label());
}

void GUI::Label(Rect position, lintra::String* text, GUIStyle* style)
{
    Label(position, GUIContent::Temp(text), style);
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    DoLabel(position, content, lintra::NotNull(style)->m_Ptr);
}

void GUI::Box(Rect position, lintra::String* text)
{
    Box(position, GUIContent::Temp(text), get_skin()->get_box());
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    const int32_t id = GUIUtility::GetControlID(kBoxHint, FocusType::Passive);
    if (GUIEventType() == EventType::Repaint)
        lintra::NotNull(style)->Draw(position, content, id, false);
}

bool GUI::Button(Rect position, lintra::String* text)
{
    return Button(position, GUIContent::Temp(text), get_skin()->get_button());
}

bool GUI::Button(Rect position, GUIContent* content)
{
    return Button(position, content, get_skin()->get_button());
}

bool GUI::Button(Rect position, lintra::String* text, GUIStyle* style)
{
    return Button(position, GUIContent::Temp(text), style);
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    return DoButton(position, content, lintra::NotNull(style)->m_Ptr);
}

void GUI::DrawTexture(Rect position, Texture* image)
{
    DrawTexture(position, image, ScaleMode::StretchToFill, true, 0.0f);
}

void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode)
{
    DrawTexture(position, image, scaleMode, true, 0.0f);
}

void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend)
{
    DrawTexture(position, image, scaleMode, alphaBlend, 0.0f);
}

void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
{
    if (GUIEventType() != EventType::Repaint)
        return;
    if (image == nullptr)
    {
        Debug::LogWarning(lintra::NewStringUTF8("null texture passed to GUI.DrawTexture"));
        return;
    }
    if (imageAspect == 0.0f)
        imageAspect = static_cast<float>(image->get_width()) / static_cast<float>(std::max(1, image->get_height()));
    Rect source(0.0f, 0.0f, 1.0f, 1.0f);
    const float destAspect = position.get_width() / std::max(position.get_height(), 1e-6f);
    if (scaleMode == ScaleMode::ScaleToFit)
    {
        // The whole image, as large as fits, centred.
        if (destAspect > imageAspect)
        {
            const float width = position.get_height() * imageAspect;
            position = Rect(position.get_x() + (position.get_width() - width) * 0.5f, position.get_y(), width,
                            position.get_height());
        }
        else
        {
            const float height = position.get_width() / imageAspect;
            position = Rect(position.get_x(), position.get_y() + (position.get_height() - height) * 0.5f,
                            position.get_width(), height);
        }
    }
    else if (scaleMode == ScaleMode::ScaleAndCrop)
    {
        // The rectangle filled, the image's middle cut to its shape.
        if (destAspect > imageAspect)
        {
            const float part = imageAspect / destAspect;
            source = Rect(0.0f, (1.0f - part) * 0.5f, 1.0f, part);
        }
        else
        {
            const float part = destAspect / imageAspect;
            source = Rect((1.0f - part) * 0.5f, 0.0f, part, 1.0f);
        }
    }
    static void (*s_Function)(Rect*, Texture*, Rect*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_CALL_DrawTexture(KestoEngine.Rect&,KestoEngine.Texture,"
                                 "KestoEngine.Rect&,System.Boolean)")(&position, image, &source, alphaBlend ? 1 : 0);
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, lintra::String* text)
{
    return DoWindow(id, clientRect, func, GUIContent::Temp(text), get_skin()->get_window(), get_skin(), true);
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, lintra::String* text, GUIStyle* style)
{
    return DoWindow(id, clientRect, func, GUIContent::Temp(text), style, get_skin(), true);
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style)
{
    return DoWindow(id, clientRect, func, title, style, get_skin(), true);
}

Rect GUI::ModalWindow(int32_t id, Rect clientRect, WindowFunction* func, lintra::String* text)
{
    return DoModalWindow(id, clientRect, func, GUIContent::Temp(text), get_skin()->get_window(), get_skin());
}

void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    // The window runs inside its owner's pass: the owner's layout comes back afterwards.
    LayoutCache* outer = GUILayoutUtility::Current();
    GUILayoutOptions* options = nullptr;
    if (forceRect != 0)
    {
        options = lintra::NewArrayOf<GUILayoutOption*>(lintra::ClassOf<GUILayoutOption*>(), 2);
        options->Elements()[0] = GUILayoutOption::New(GUILayoutOption::fixedWidth, width);
        options->Elements()[1] = GUILayoutOption::New(GUILayoutOption::fixedHeight, height);
    }
    GUILayoutUtility::BeginWindow(id, style != nullptr ? style : GUIStyle::get_none(), options);
    GUISkin* saved = s_Skin;
    if (skin != nullptr)
        set_skin(skin);
    lintra::TryFinally(
        [&] {
            if (func != nullptr)
                func->Invoke(id);
            GUILayoutUtility::CheckBalanced();
            if (GUIEventType() == EventType::Layout)
                GUILayoutUtility::LayoutWindow(width, height);
        },
        [&] {
            set_skin(saved);
            GUILayoutUtility::current = outer;
        });
}

void GUI::DoLabel(Rect position, GUIContent* content, intptr_t style)
{
    static void (*s_Function)(Rect*, GUIContent*, intptr_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_CALL_DoLabel(KestoEngine.Rect&,KestoEngine.GUIContent,System.IntPtr)")(
        &position, content, style);
}

bool GUI::DoButton(Rect position, GUIContent* content, intptr_t style)
{
    static int32_t (*s_Function)(Rect*, GUIContent*, intptr_t) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.GUI::INTERNAL_CALL_DoButton(KestoEngine.Rect&,KestoEngine.GUIContent,System.IntPtr)")(
               &position, content, style) != 0;
}

Rect GUI::DoModalWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* content, GUIStyle* style,
                        GUISkin* skin)
{
    static Rect (*s_Function)(int32_t, Rect*, WindowFunction*, GUIContent*, GUIStyle*, GUISkin*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_CALL_DoModalWindow(System.Int32,KestoEngine.Rect&,"
                                        "KestoEngine.GUI/WindowFunction,KestoEngine.GUIContent,KestoEngine.GUIStyle,"
                                        "KestoEngine.GUISkin)")(id, &clientRect, func, content, style, skin);
}

Rect GUI::DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style, GUISkin* skin,
                   bool forceRectOnLayout)
{
    static Rect (*s_Function)(int32_t, Rect*, WindowFunction*, GUIContent*, GUIStyle*, GUISkin*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,KestoEngine.Rect&,"
                                        "KestoEngine.GUI/WindowFunction,KestoEngine.GUIContent,KestoEngine.GUIStyle,"
                                        "KestoEngine.GUISkin,System.Boolean)")(id, &clientRect, func, title, style, skin,
                                                                               forceRectOnLayout ? 1 : 0);
}
} // namespace KestoEngine
