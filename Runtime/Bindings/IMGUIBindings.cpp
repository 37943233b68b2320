#include "Runtime/Bindings/IMGUIBindings.h"

#include "Kits/Lintra/LintraObject.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Utilities/CopyBuffer.h"
#include "Runtime/IMGUI/BuiltinGUISkin.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <algorithm>
#include <cstdint>

namespace imgui_bindings
{
using ManagedRect = KestoEngine::Rect;
using ManagedColor = KestoEngine::Color;
using ManagedVector2 = KestoEngine::Vector2;

Rectf ToRect(const ManagedRect* rect)
{
    return Rectf(rect->m_XMin, rect->m_YMin, rect->m_Width, rect->m_Height);
}

ManagedRect ToManaged(const Rectf& rect)
{
    return ManagedRect(rect.x, rect.y, rect.width, rect.height);
}

ColorRGBAf ToColor(const ManagedColor* color)
{
    return ColorRGBAf(color->r, color->g, color->b, color->a);
}

ManagedColor ToManaged(const ColorRGBAf& color)
{
    return ManagedColor(color.r, color.g, color.b, color.a);
}

template <class Record, class Managed>
Record& RecordOrRaise(Managed* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("GetRef");
    return *reinterpret_cast<Record*>(self->m_Ptr);
}

GUIStyle& StyleOf(KestoEngine::GUIStyle* self)
{
    return RecordOrRaise<GUIStyle>(self);
}

// A native style the caller hands over by pointer; the plain default style when there is none,
// so a control whose style went missing still draws.
const GUIStyle& StyleAt(intptr_t style)
{
    static const GUIStyle& s_Plain = *new GUIStyle();
    return style != 0 ? *reinterpret_cast<const GUIStyle*>(style) : s_Plain;
}

// --- GUI

void GUI_INTERNAL_get_color(ManagedColor* value)
{
    *value = ToManaged(GetGUIState().color);
}

void GUI_INTERNAL_set_color(ManagedColor* value)
{
    GetGUIState().color = ToColor(value);
}

void GUI_INTERNAL_get_backgroundColor(ManagedColor* value)
{
    *value = ToManaged(GetGUIState().backgroundColor);
}

void GUI_INTERNAL_set_backgroundColor(ManagedColor* value)
{
    GetGUIState().backgroundColor = ToColor(value);
}

void GUI_INTERNAL_get_contentColor(ManagedColor* value)
{
    *value = ToManaged(GetGUIState().contentColor);
}

void GUI_INTERNAL_set_contentColor(ManagedColor* value)
{
    GetGUIState().contentColor = ToColor(value);
}

int32_t GUI_get_changed()
{
    return GetGUIState().changed ? 1 : 0;
}

void GUI_set_changed(int32_t value)
{
    GetGUIState().changed = value != 0;
}

int32_t GUI_get_enabled()
{
    return GetGUIState().enabled ? 1 : 0;
}

void GUI_set_enabled(int32_t value)
{
    GetGUIState().enabled = value != 0;
}

void GUI_Internal_SetTooltip(ScriptingString)
{
}

void GUI_InternalRepaintEditorWindow()
{
}

int32_t GUI_get_usePageScrollbars()
{
    return 1;
}

void GUI_INTERNAL_CALL_DoLabel(ManagedRect* position, ScriptingObject content, intptr_t style)
{
    GUILabel(GetGUIState(), ToRect(position), MakeTempGUIContent(content), StyleAt(style));
}

int32_t GUI_INTERNAL_CALL_DoButton(ManagedRect* position, ScriptingObject content, intptr_t style)
{
    return GUIButton(GetGUIState(), ToRect(position), MakeTempGUIContent(content), StyleAt(style)) ? 1 : 0;
}

ManagedRect DoWindow(int32_t id, ManagedRect* clientRect, ScriptingObject func, ScriptingObject title,
                     KestoEngine::GUIStyle* style, ScriptingObject skin, bool forceRectOnLayout, bool modal)
{
    GUIWindowFunction function;
    function.managed = func;
    // The title is copied: the window function converts contents of its own meanwhile.
    const GUIContent titleContent = MakeTempGUIContent(title);
    const GUIStyle* nativeStyle = style != nullptr && style->m_Ptr != 0 ? reinterpret_cast<GUIStyle*>(style->m_Ptr)
                                                                        : &StyleAt(0);
    return ToManaged(GUIWindow(GetGUIState(), id, ToRect(clientRect), function, titleContent, nativeStyle, style, skin,
                               forceRectOnLayout, modal));
}

ManagedRect GUI_INTERNAL_CALL_DoWindow(int32_t id, ManagedRect* clientRect, ScriptingObject func, ScriptingObject title,
                                       KestoEngine::GUIStyle* style, ScriptingObject skin, int32_t forceRectOnLayout)
{
    return DoWindow(id, clientRect, func, title, style, skin, forceRectOnLayout != 0, false);
}

ManagedRect GUI_INTERNAL_CALL_DoModalWindow(int32_t id, ManagedRect* clientRect, ScriptingObject func,
                                            ScriptingObject content, KestoEngine::GUIStyle* style, ScriptingObject skin)
{
    return DoWindow(id, clientRect, func, content, style, skin, true, true);
}

ScriptingObject GUI_get_blitMaterial()
{
    Material* material = GetGUIBlitMaterial();
    return material != nullptr ? CreateOrGetScriptingWrapper(material) : nullptr;
}

ScriptingObject GUI_get_blendMaterial()
{
    Material* material = GetGUIBlendMaterial();
    return material != nullptr ? CreateOrGetScriptingWrapper(material) : nullptr;
}

void GUI_INTERNAL_CALL_DrawTexture(ManagedRect* position, ScriptingObject image, ManagedRect* source, int32_t alphaBlend)
{
    Texture* texture = ScriptingObjectToTexture(image);
    if (texture == nullptr)
        return;
    GUIState& state = GetGUIState();
    const Rectf screen = state.clipState.UnclipRect(ToRect(position));
    const ColorRGBAf& c = state.color;
    const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    DrawGUITexture(screen, texture, ToRect(source), 0, 0, 0, 0,
                   ColorRGBA(channel(c.r), channel(c.g), channel(c.b), channel(c.a)),
                   alphaBlend != 0 ? GetGUIBlendMaterial() : GetGUIBlitMaterial());
}

// --- GUILayoutUtility

ManagedRect GUILayoutUtility_Internal_GetWindowRect(int32_t windowID)
{
    return ToManaged(GUIGetWindowRect(GetGUIState(), windowID));
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, ManagedRect* rect)
{
    GUIMoveWindow(GetGUIState(), windowID, ToRect(rect));
}

// --- GUIUtility

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus)
{
    return GetGUIControlID(GetGUIState(), hint, static_cast<FocusType>(focus));
}

int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focus, ManagedRect* rect)
{
    return GetGUIControlIDWithRect(GetGUIState(), hint, static_cast<FocusType>(focus), ToRect(rect));
}

int32_t GUIUtility_Internal_GetHotControl()
{
    return GetGUIState().hotControl;
}

void GUIUtility_Internal_SetHotControl(int32_t value)
{
    GetGUIState().hotControl = value;
}

int32_t GUIUtility_get_keyboardControl()
{
    return GetGUIState().keyboardControl;
}

void GUIUtility_set_keyboardControl(int32_t value)
{
    GetGUIState().keyboardControl = value;
}

int32_t GUIUtility_get_mouseUsed()
{
    return GetGUIState().mouseUsed ? 1 : 0;
}

void GUIUtility_set_mouseUsed(int32_t value)
{
    GetGUIState().mouseUsed = value != 0;
}

int32_t GUIUtility_Internal_GetGUIDepth()
{
    return GetGUIState().depth;
}

ScriptingString GUIUtility_get_systemCopyBuffer()
{
    return ScriptingStringNew(GetCopyBuffer().c_str());
}

void GUIUtility_set_systemCopyBuffer(ScriptingString value)
{
    SetCopyBuffer(ScriptingStringToUTF8OrEmpty(value));
}

// Null when the resources lack the skin (the skin lookup has reported it once).
ScriptingObject GUIUtility_Internal_GetDefaultSkin(int32_t)
{
    auto* skin = dynamic_cast<MonoBehaviour*>(GetBuiltinGUISkin());
    return skin != nullptr ? skin->GetInstance() : nullptr;
}

void GUIUtility_Internal_ExitGUI()
{
}

// --- GUIClip

void GUIClip_INTERNAL_CALL_Push(ManagedRect* screenRect, ManagedVector2* scrollOffset, ManagedVector2* renderOffset,
                                int32_t resetOffset)
{
    GUIState& state = GetGUIState();
    GUIClipPush(state.clipState, state.GetCurrentEvent(), ToRect(screenRect),
                Vector2f(renderOffset->x, renderOffset->y), resetOffset != 0, scrollOffset->x, scrollOffset->y);
}

void GUIClip_Pop()
{
    GUIState& state = GetGUIState();
    GUIClipPop(state.clipState, state.GetCurrentEvent());
}

void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix)
{
    GUIState& state = GetGUIState();
    GUIClipSetMatrix(state.clipState, state.GetCurrentEvent(), *matrix);
}

// --- GUIStyleState

void GUIStyleState_Init(KestoEngine::GUIStyleState* self)
{
    CheckNotNullOrRaise(self);
    auto* state = new GUIStyleState();
    state->m_TextColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    self->m_Ptr = reinterpret_cast<intptr_t>(state);
}

void GUIStyleState_Cleanup(KestoEngine::GUIStyleState* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        return;
    delete reinterpret_cast<GUIStyleState*>(self->m_Ptr);
    self->m_Ptr = 0;
}

void GUIStyleState_SetBackgroundInternal(KestoEngine::GUIStyleState* self, ScriptingObject value)
{
    GUIStyleState& state = RecordOrRaise<GUIStyleState>(self);
    ::Texture2D* texture = ScriptingObjectToTexture2D(value);
    state.m_Background = PPtr<::Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0);
}

ScriptingObject GUIStyleState_GetBackgroundInternal(KestoEngine::GUIStyleState* self)
{
    ::Texture2D* texture = RecordOrRaise<GUIStyleState>(self).m_Background;
    return texture != nullptr ? CreateOrGetScriptingWrapper(texture) : nullptr;
}

void GUIStyleState_INTERNAL_get_textColor(KestoEngine::GUIStyleState* self, ManagedColor* value)
{
    *value = ToManaged(RecordOrRaise<GUIStyleState>(self).m_TextColor);
}

void GUIStyleState_INTERNAL_set_textColor(KestoEngine::GUIStyleState* self, ManagedColor* value)
{
    RecordOrRaise<GUIStyleState>(self).m_TextColor = ToColor(value);
}

// --- RectOffset

void RectOffset_Init(KestoEngine::RectOffset* self)
{
    CheckNotNullOrRaise(self);
    self->m_Ptr = reinterpret_cast<intptr_t>(new RectOffset());
}

void RectOffset_Cleanup(KestoEngine::RectOffset* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        return;
    delete reinterpret_cast<RectOffset*>(self->m_Ptr);
    self->m_Ptr = 0;
}

template <int32_t RectOffset::*Field>
int32_t RectOffset_Get(KestoEngine::RectOffset* self)
{
    return RecordOrRaise<RectOffset>(self).*Field;
}

template <int32_t RectOffset::*Field>
void RectOffset_Set(KestoEngine::RectOffset* self, int32_t value)
{
    RecordOrRaise<RectOffset>(self).*Field = value;
}

int32_t RectOffset_get_horizontal(KestoEngine::RectOffset* self)
{
    return RecordOrRaise<RectOffset>(self).GetHorizontal();
}

int32_t RectOffset_get_vertical(KestoEngine::RectOffset* self)
{
    return RecordOrRaise<RectOffset>(self).GetVertical();
}

ManagedRect RectOffset_INTERNAL_CALL_Add(KestoEngine::RectOffset* self, ManagedRect* rect)
{
    return ToManaged(RecordOrRaise<RectOffset>(self).Add(ToRect(rect)));
}

ManagedRect RectOffset_INTERNAL_CALL_Remove(KestoEngine::RectOffset* self, ManagedRect* rect)
{
    return ToManaged(RecordOrRaise<RectOffset>(self).Remove(ToRect(rect)));
}

// --- GUIStyle

void GUIStyle_Init(KestoEngine::GUIStyle* self)
{
    CheckNotNullOrRaise(self);
    if (self->m_Ptr == 0)
        self->m_Ptr = reinterpret_cast<intptr_t>(new GUIStyle());
}

void GUIStyle_Cleanup(KestoEngine::GUIStyle* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        return;
    delete reinterpret_cast<GUIStyle*>(self->m_Ptr);
    self->m_Ptr = 0;
}

ScriptingString GUIStyle_get_name(KestoEngine::GUIStyle* self)
{
    return ScriptingStringNew(StyleOf(self).m_Name.c_str());
}

void GUIStyle_set_name(KestoEngine::GUIStyle* self, ScriptingString value)
{
    StyleOf(self).m_Name = ScriptingStringToUTF8OrEmpty(value);
}

constexpr int32_t kStyleStateCount = 8;
constexpr int32_t kStyleOffsetCount = 4;

// A script's index must not reach past the style's record.
void CheckIndex(int32_t index, int32_t count)
{
    if (index < 0 || index >= count)
        lintra::RaiseIndexOutOfRange();
}

intptr_t GUIStyle_GetStyleStatePtr(KestoEngine::GUIStyle* self, int32_t index)
{
    GUIStyle& style = StyleOf(self);
    CheckIndex(index, kStyleStateCount);
    return reinterpret_cast<intptr_t>(&style.m_Normal + index);
}

RectOffset* OffsetAt(GUIStyle& style, int32_t index)
{
    CheckIndex(index, kStyleOffsetCount);
    return &style.m_Border + index;
}

intptr_t GUIStyle_GetRectOffsetPtr(KestoEngine::GUIStyle* self, int32_t index)
{
    return reinterpret_cast<intptr_t>(OffsetAt(StyleOf(self), index));
}

void GUIStyle_AssignRectOffset(KestoEngine::GUIStyle* self, int32_t index, intptr_t source)
{
    GUIStyle& style = StyleOf(self);
    if (source == 0)
        RaiseNullReferenceException("GetRef");
    RectOffset* target = OffsetAt(style, index);
    *target = *reinterpret_cast<const RectOffset*>(source);
}

template <class T, T GUIStyle::*Field>
T GUIStyle_Get(KestoEngine::GUIStyle* self)
{
    return StyleOf(self).*Field;
}

template <class T, T GUIStyle::*Field>
void GUIStyle_Set(KestoEngine::GUIStyle* self, T value)
{
    StyleOf(self).*Field = value;
}

template <bool GUIStyle::*Field>
int32_t GUIStyle_GetFlag(KestoEngine::GUIStyle* self)
{
    return StyleOf(self).*Field ? 1 : 0;
}

template <bool GUIStyle::*Field>
void GUIStyle_SetFlag(KestoEngine::GUIStyle* self, int32_t value)
{
    StyleOf(self).*Field = value != 0;
}

void GUIStyle_INTERNAL_get_contentOffset(KestoEngine::GUIStyle* self, ManagedVector2* value)
{
    const Vector2f& offset = StyleOf(self).m_ContentOffset;
    *value = ManagedVector2(offset.x, offset.y);
}

void GUIStyle_INTERNAL_set_contentOffset(KestoEngine::GUIStyle* self, ManagedVector2* value)
{
    StyleOf(self).m_ContentOffset = Vector2f(value->x, value->y);
}

ScriptingObject GUIStyle_GetFontInternal(KestoEngine::GUIStyle* self)
{
    Font* font = StyleOf(self).m_Font;
    return font != nullptr ? CreateOrGetScriptingWrapper(font) : nullptr;
}

void GUIStyle_SetDefaultFont(ScriptingObject font)
{
    GUIStyle::SetDefaultFont(ScriptingObjectToFont(font));
}

float GUIStyle_Internal_GetLineHeight(intptr_t target)
{
    return StyleAt(target).GetLineHeight();
}

struct DrawArguments
{
    intptr_t target;
    ManagedRect position;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
static_assert(sizeof(DrawArguments) == sizeof(KestoEngine::Internal_DrawArguments));

void GUIStyle_Internal_Draw(ScriptingObject content, DrawArguments* arguments)
{
    StyleAt(arguments->target)
        .Draw(GetGUIState(), ToRect(&arguments->position), MakeTempGUIContent(content), arguments->isHover != 0,
              arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_Draw2(KestoEngine::GUIStyle* self, ManagedRect* position, ScriptingObject content,
                                           int32_t controlID, int32_t on)
{
    StyleOf(self).Draw(GetGUIState(), ToRect(position), MakeTempGUIContent(content), controlID, on != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(intptr_t target, ManagedRect* position,
                                                            ScriptingObject content, int32_t index, ManagedVector2* ret)
{
    const Vector2f cursor = StyleAt(target).GetCursorPixelPosition(ToRect(position), MakeTempGUIContent(content), index);
    *ret = ManagedVector2(cursor.x, cursor.y);
}

void GUIStyle_Internal_CalcSize(intptr_t target, ScriptingObject content, ManagedVector2* ret)
{
    const Vector2f size = StyleAt(target).CalcSize(MakeTempGUIContent(content));
    *ret = ManagedVector2(size.x, size.y);
}

float GUIStyle_Internal_CalcHeight(intptr_t target, ScriptingObject content, float width)
{
    return StyleAt(target).CalcHeight(MakeTempGUIContent(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(intptr_t target, ScriptingObject content, float* minWidth, float* maxWidth)
{
    StyleAt(target).CalcMinMaxWidth(MakeTempGUIContent(content), *minWidth, *maxWidth);
}
} // namespace imgui_bindings

void RegisterIMGUIBindings()
{
    using namespace imgui_bindings;
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_get_color", &GUI_INTERNAL_get_color);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_set_color", &GUI_INTERNAL_set_color);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_get_backgroundColor", &GUI_INTERNAL_get_backgroundColor);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_set_backgroundColor", &GUI_INTERNAL_set_backgroundColor);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_get_contentColor", &GUI_INTERNAL_get_contentColor);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_set_contentColor", &GUI_INTERNAL_set_contentColor);
    RegisterInternalCall("KestoEngine.GUI::get_changed", &GUI_get_changed);
    RegisterInternalCall("KestoEngine.GUI::set_changed", &GUI_set_changed);
    RegisterInternalCall("KestoEngine.GUI::get_enabled", &GUI_get_enabled);
    RegisterInternalCall("KestoEngine.GUI::set_enabled", &GUI_set_enabled);
    RegisterInternalCall("KestoEngine.GUI::Internal_SetTooltip", &GUI_Internal_SetTooltip);
    RegisterInternalCall("KestoEngine.GUI::InternalRepaintEditorWindow", &GUI_InternalRepaintEditorWindow);
    RegisterInternalCall("KestoEngine.GUI::get_usePageScrollbars", &GUI_get_usePageScrollbars);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_CALL_DoLabel", &GUI_INTERNAL_CALL_DoLabel);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_CALL_DoButton", &GUI_INTERNAL_CALL_DoButton);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_CALL_DoWindow", &GUI_INTERNAL_CALL_DoWindow);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_CALL_DoModalWindow", &GUI_INTERNAL_CALL_DoModalWindow);
    RegisterInternalCall("KestoEngine.GUI::get_blitMaterial", &GUI_get_blitMaterial);
    RegisterInternalCall("KestoEngine.GUI::get_blendMaterial", &GUI_get_blendMaterial);
    RegisterInternalCall("KestoEngine.GUI::INTERNAL_CALL_DrawTexture", &GUI_INTERNAL_CALL_DrawTexture);

    RegisterInternalCall("KestoEngine.GUILayoutUtility::Internal_GetWindowRect", &GUILayoutUtility_Internal_GetWindowRect);
    RegisterInternalCall("KestoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
                         &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow);

    RegisterInternalCall("KestoEngine.GUIUtility::GetControlID", &GUIUtility_GetControlID);
    RegisterInternalCall("KestoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
                         &GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2);
    RegisterInternalCall("KestoEngine.GUIUtility::Internal_GetHotControl", &GUIUtility_Internal_GetHotControl);
    RegisterInternalCall("KestoEngine.GUIUtility::Internal_SetHotControl", &GUIUtility_Internal_SetHotControl);
    RegisterInternalCall("KestoEngine.GUIUtility::get_keyboardControl", &GUIUtility_get_keyboardControl);
    RegisterInternalCall("KestoEngine.GUIUtility::set_keyboardControl", &GUIUtility_set_keyboardControl);
    RegisterInternalCall("KestoEngine.GUIUtility::get_mouseUsed", &GUIUtility_get_mouseUsed);
    RegisterInternalCall("KestoEngine.GUIUtility::set_mouseUsed", &GUIUtility_set_mouseUsed);
    RegisterInternalCall("KestoEngine.GUIUtility::Internal_GetGUIDepth", &GUIUtility_Internal_GetGUIDepth);
    RegisterInternalCall("KestoEngine.GUIUtility::get_systemCopyBuffer", &GUIUtility_get_systemCopyBuffer);
    RegisterInternalCall("KestoEngine.GUIUtility::set_systemCopyBuffer", &GUIUtility_set_systemCopyBuffer);
    RegisterInternalCall("KestoEngine.GUIUtility::Internal_GetDefaultSkin", &GUIUtility_Internal_GetDefaultSkin);
    RegisterInternalCall("KestoEngine.GUIUtility::Internal_ExitGUI", &GUIUtility_Internal_ExitGUI);

    RegisterInternalCall("KestoEngine.GUIClip::INTERNAL_CALL_Push", &GUIClip_INTERNAL_CALL_Push);
    RegisterInternalCall("KestoEngine.GUIClip::Pop", &GUIClip_Pop);
    RegisterInternalCall("KestoEngine.GUIClip::INTERNAL_CALL_SetMatrix", &GUIClip_INTERNAL_CALL_SetMatrix);

    RegisterInternalCall("KestoEngine.GUIStyleState::Init", &GUIStyleState_Init);
    RegisterInternalCall("KestoEngine.GUIStyleState::Cleanup", &GUIStyleState_Cleanup);
    RegisterInternalCall("KestoEngine.GUIStyleState::SetBackgroundInternal", &GUIStyleState_SetBackgroundInternal);
    RegisterInternalCall("KestoEngine.GUIStyleState::GetBackgroundInternal", &GUIStyleState_GetBackgroundInternal);
    RegisterInternalCall("KestoEngine.GUIStyleState::INTERNAL_get_textColor", &GUIStyleState_INTERNAL_get_textColor);
    RegisterInternalCall("KestoEngine.GUIStyleState::INTERNAL_set_textColor", &GUIStyleState_INTERNAL_set_textColor);

    RegisterInternalCall("KestoEngine.RectOffset::Init", &RectOffset_Init);
    RegisterInternalCall("KestoEngine.RectOffset::Cleanup", &RectOffset_Cleanup);
    RegisterInternalCall("KestoEngine.RectOffset::get_left", &RectOffset_Get<&RectOffset::left>);
    RegisterInternalCall("KestoEngine.RectOffset::set_left", &RectOffset_Set<&RectOffset::left>);
    RegisterInternalCall("KestoEngine.RectOffset::get_right", &RectOffset_Get<&RectOffset::right>);
    RegisterInternalCall("KestoEngine.RectOffset::set_right", &RectOffset_Set<&RectOffset::right>);
    RegisterInternalCall("KestoEngine.RectOffset::get_top", &RectOffset_Get<&RectOffset::top>);
    RegisterInternalCall("KestoEngine.RectOffset::set_top", &RectOffset_Set<&RectOffset::top>);
    RegisterInternalCall("KestoEngine.RectOffset::get_bottom", &RectOffset_Get<&RectOffset::bottom>);
    RegisterInternalCall("KestoEngine.RectOffset::set_bottom", &RectOffset_Set<&RectOffset::bottom>);
    RegisterInternalCall("KestoEngine.RectOffset::get_horizontal", &RectOffset_get_horizontal);
    RegisterInternalCall("KestoEngine.RectOffset::get_vertical", &RectOffset_get_vertical);
    RegisterInternalCall("KestoEngine.RectOffset::INTERNAL_CALL_Add", &RectOffset_INTERNAL_CALL_Add);
    RegisterInternalCall("KestoEngine.RectOffset::INTERNAL_CALL_Remove", &RectOffset_INTERNAL_CALL_Remove);

    RegisterInternalCall("KestoEngine.GUIStyle::Init", &GUIStyle_Init);
    RegisterInternalCall("KestoEngine.GUIStyle::Cleanup", &GUIStyle_Cleanup);
    RegisterInternalCall("KestoEngine.GUIStyle::get_name", &GUIStyle_get_name);
    RegisterInternalCall("KestoEngine.GUIStyle::set_name", &GUIStyle_set_name);
    RegisterInternalCall("KestoEngine.GUIStyle::GetStyleStatePtr", &GUIStyle_GetStyleStatePtr);
    RegisterInternalCall("KestoEngine.GUIStyle::GetRectOffsetPtr", &GUIStyle_GetRectOffsetPtr);
    RegisterInternalCall("KestoEngine.GUIStyle::AssignRectOffset", &GUIStyle_AssignRectOffset);
    RegisterInternalCall("KestoEngine.GUIStyle::get_imagePosition", &GUIStyle_Get<int32_t, &GUIStyle::m_ImagePosition>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_imagePosition", &GUIStyle_Set<int32_t, &GUIStyle::m_ImagePosition>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_alignment", &GUIStyle_Get<int32_t, &GUIStyle::m_Alignment>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_alignment", &GUIStyle_Set<int32_t, &GUIStyle::m_Alignment>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_fontSize", &GUIStyle_Get<int32_t, &GUIStyle::m_FontSize>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_fontSize", &GUIStyle_Set<int32_t, &GUIStyle::m_FontSize>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_fontStyle", &GUIStyle_Get<int32_t, &GUIStyle::m_FontStyle>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_fontStyle", &GUIStyle_Set<int32_t, &GUIStyle::m_FontStyle>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_fixedWidth", &GUIStyle_Get<float, &GUIStyle::m_FixedWidth>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_fixedWidth", &GUIStyle_Set<float, &GUIStyle::m_FixedWidth>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_fixedHeight", &GUIStyle_Get<float, &GUIStyle::m_FixedHeight>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_fixedHeight", &GUIStyle_Set<float, &GUIStyle::m_FixedHeight>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_wordWrap", &GUIStyle_GetFlag<&GUIStyle::m_WordWrap>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_wordWrap", &GUIStyle_SetFlag<&GUIStyle::m_WordWrap>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_stretchWidth", &GUIStyle_GetFlag<&GUIStyle::m_StretchWidth>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_stretchWidth", &GUIStyle_SetFlag<&GUIStyle::m_StretchWidth>);
    RegisterInternalCall("KestoEngine.GUIStyle::get_stretchHeight", &GUIStyle_GetFlag<&GUIStyle::m_StretchHeight>);
    RegisterInternalCall("KestoEngine.GUIStyle::set_stretchHeight", &GUIStyle_SetFlag<&GUIStyle::m_StretchHeight>);
    RegisterInternalCall("KestoEngine.GUIStyle::INTERNAL_get_contentOffset", &GUIStyle_INTERNAL_get_contentOffset);
    RegisterInternalCall("KestoEngine.GUIStyle::INTERNAL_set_contentOffset", &GUIStyle_INTERNAL_set_contentOffset);
    RegisterInternalCall("KestoEngine.GUIStyle::GetFontInternal", &GUIStyle_GetFontInternal);
    RegisterInternalCall("KestoEngine.GUIStyle::SetDefaultFont", &GUIStyle_SetDefaultFont);
    RegisterInternalCall("KestoEngine.GUIStyle::Internal_GetLineHeight", &GUIStyle_Internal_GetLineHeight);
    RegisterInternalCall("KestoEngine.GUIStyle::Internal_Draw", &GUIStyle_Internal_Draw);
    RegisterInternalCall("KestoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &GUIStyle_INTERNAL_CALL_Internal_Draw2);
    RegisterInternalCall("KestoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
                         &GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition);
    RegisterInternalCall("KestoEngine.GUIStyle::Internal_CalcSize", &GUIStyle_Internal_CalcSize);
    RegisterInternalCall("KestoEngine.GUIStyle::Internal_CalcHeight", &GUIStyle_Internal_CalcHeight);
    RegisterInternalCall("KestoEngine.GUIStyle::Internal_CalcMinMaxWidth", &GUIStyle_Internal_CalcMinMaxWidth);
}
