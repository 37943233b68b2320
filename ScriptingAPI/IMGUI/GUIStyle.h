#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/TextEnums.h"

#include <cstdint>

// The look of a control. The managed style owns the engine's native style record (m_Ptr) and
// hands out its states and offsets as objects that point into that record.
namespace KestoEngine
{
struct Font;
struct GUIContent;
struct GUIStyleState;
struct RectOffset;

// The arguments of a draw, in the order the engine reads them.
struct Internal_DrawArguments
{
    intptr_t target = 0;
    Rect position;
    int32_t isHover = 0;
    int32_t isActive = 0;
    int32_t on = 0;
    int32_t hasKeyboardFocus = 0;
};

struct GUIStyle : lintra::Object
{
    LINTRA_OBJECT(GUIStyle, lintra::Object)
    intptr_t m_Ptr;
    GUIStyleState* m_Normal;
    GUIStyleState* m_Hover;
    GUIStyleState* m_Active;
    GUIStyleState* m_Focused;
    GUIStyleState* m_OnNormal;
    GUIStyleState* m_OnHover;
    GUIStyleState* m_OnActive;
    GUIStyleState* m_OnFocused;
    RectOffset* m_Border;
    RectOffset* m_Padding;
    RectOffset* m_Margin;
    RectOffset* m_Overflow;

    static GUIStyle* s_None;

    void ctor();
    static GUIStyle* New();
    void Finalize() override;

    lintra::String* get_name();
    void set_name(lintra::String* value);
    GUIStyleState* get_normal();
    GUIStyleState* get_hover();
    GUIStyleState* get_active();
    GUIStyleState* get_onNormal();
    RectOffset* get_border();
    void set_border(RectOffset* value);
    RectOffset* get_margin();
    void set_margin(RectOffset* value);
    RectOffset* get_padding();
    void set_padding(RectOffset* value);
    RectOffset* get_overflow();
    TextAnchor get_alignment();
    void set_alignment(TextAnchor value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    Vector2 get_contentOffset();
    void set_contentOffset(Vector2 value);
    float get_fixedWidth();
    void set_fixedWidth(float value);
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    // The style's own font; null when the style draws with the skin's.
    Font* get_font();
    float get_lineHeight();
    lintra::String* ToString() override;

    void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    Vector2 CalcSize(GUIContent* content);
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth);

    // The current skin's style of that name (GUIStyle.none, with a warning, when it has none).
    static GUIStyle* op_Implicit(lintra::String* name);
    static GUIStyle* get_none();

    void Init();
    void Cleanup();
    intptr_t GetStyleStatePtr(int32_t index);
    intptr_t GetRectOffsetPtr(int32_t index);
    void AssignRectOffset(int32_t index, intptr_t source);

private:
    GUIStyleState* State(GUIStyleState*& cache, int32_t index);
    RectOffset* Offset(RectOffset*& cache, int32_t index);
};

void LinkGUIStyleClasses();
} // namespace KestoEngine
