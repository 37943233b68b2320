#include "ScriptingAPI/IMGUI/GUIUtility.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"

namespace KestoEngine
{
int32_t GUIUtility::s_SkinMode = 0;
int32_t GUIUtility::s_OriginalID = 0;
GUISkin* GUIUtility::s_FallbackSkin = nullptr;

// clang-format off
LINTRA_CLASS(ExitGUIException, "KestoEngine.dll", "KestoEngine", "ExitGUIException", lintra::Exception, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(GUIUtility, "KestoEngine.dll", "KestoEngine", "GUIUtility", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_SkinMode, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_OriginalID, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_FallbackSkin, lintra::kFieldPrivate)
    LINTRA_METHOD_OVERLOAD(GetControlID, int32_t (*)(FocusType), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetControlID, int32_t (*)(int32_t, FocusType), lintra::kMethodPublic)
    LINTRA_METHOD(get_hotControl, lintra::kMethodPublic)
    LINTRA_METHOD(set_hotControl, lintra::kMethodPublic)
    LINTRA_METHOD(get_keyboardControl, lintra::kMethodPublic)
    LINTRA_METHOD(set_keyboardControl, lintra::kMethodPublic)
    LINTRA_METHOD(get_systemCopyBuffer, lintra::kMethodPublic)
    LINTRA_METHOD(set_systemCopyBuffer, lintra::kMethodPublic)
    LINTRA_METHOD(ExitGUI, lintra::kMethodPublic)
    LINTRA_METHOD(BeginGUI, lintra::kMethodPrivate)
    LINTRA_METHOD(EndGUI, lintra::kMethodPrivate)
    LINTRA_METHOD(EndGUIFromException, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGUIUtilityClasses()
{
}

void ExitGUIException::ctor()
{
    _message = lintra::NewStringUTF8("ExitGUIException");
}

int32_t GUIUtility::GetControlID(FocusType focus)
{
    return GetControlID(0, focus);
}

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
{
    static int32_t (*s_Function)(int32_t, FocusType) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::GetControlID(System.Int32,KestoEngine.FocusType)")(hint,
                                                                                                                 focus);
}

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus, Rect position)
{
    static int32_t (*s_Function)(int32_t, FocusType, Rect*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,"
                                        "KestoEngine.FocusType,KestoEngine.Rect&)")(hint, focus, &position);
}

int32_t GUIUtility::get_hotControl()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::Internal_GetHotControl()")();
}

void GUIUtility::set_hotControl(int32_t value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIUtility::Internal_SetHotControl(System.Int32)")(value);
}

int32_t GUIUtility::get_keyboardControl()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::get_keyboardControl()")();
}

void GUIUtility::set_keyboardControl(int32_t value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIUtility::set_keyboardControl(System.Int32)")(value);
}

bool GUIUtility::get_mouseUsed()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::get_mouseUsed()")() != 0;
}

void GUIUtility::set_mouseUsed(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIUtility::set_mouseUsed(System.Boolean)")(value ? 1 : 0);
}

lintra::String* GUIUtility::get_systemCopyBuffer()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::get_systemCopyBuffer()")();
}

void GUIUtility::set_systemCopyBuffer(lintra::String* value)
{
    static void (*s_Function)(lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIUtility::set_systemCopyBuffer(System.String)")(value);
}

void GUIUtility::ExitGUI()
{
    auto* exception = lintra::New<ExitGUIException>(&lintra::ClassStorage<ExitGUIException>());
    exception->ctor();
    lintra::Raise(exception);
}

GUISkin* GUIUtility::Internal_GetDefaultSkin(int32_t skinMode)
{
    static GUISkin* (*s_Function)(int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)")(skinMode);
}

GUISkin* GUIUtility::GetDefaultSkin()
{
    if (GUISkin* skin = Internal_GetDefaultSkin(s_SkinMode))
        return skin;
    // The engine has reported the missing skin once; plain styles keep the GUI drawing.
    if (s_FallbackSkin == nullptr)
        s_FallbackSkin = ScriptableObject::CreateInstance<GUISkin>();
    return s_FallbackSkin;
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    // Nothing here calls into the engine: the engine has made the GUI state current (and
    // cleared its changed flag); the skin and the layout are taken up when first used.
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    GUI::s_Skin = nullptr;
    GUISkin::s_Current = nullptr;
    GUILayoutUtility::s_PendingBegin = useGUILayout != 0;
    GUILayoutUtility::s_PendingID = instanceID;
}

void GUIUtility::EndGUI(int32_t layoutType)
{
    // A pass that laid nothing out keeps what the last layout made.
    const bool laidOut = !GUILayoutUtility::s_PendingBegin;
    GUILayoutUtility::s_PendingBegin = false;
    if (layoutType != 0 && laidOut)
    {
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        GUILayoutUtility::CheckBalanced();
        if (static_cast<EventType>(Event::get_current()->get_type()) == EventType::Layout)
            GUILayoutUtility::Layout();
    }
    GUIContent::ClearStaticCache();
}

bool GUIUtility::EndGUIFromException(lintra::Exception* exception)
{
    if (!GUILayoutUtility::s_PendingBegin)
    {
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        // Groups left open by the interrupted pass must not spill into the next one.
        GUILayoutUtility::current->Reset(GUILayoutUtility::current->root);
    }
    GUILayoutUtility::s_PendingBegin = false;
    GUIContent::ClearStaticCache();
    if (exception == nullptr)
        return false;
    lintra::Exception* inner = exception->_innerException;
    return lintra::IsInst<ExitGUIException>(exception) || (inner != nullptr && lintra::IsInst<ExitGUIException>(inner));
}
} // namespace KestoEngine
