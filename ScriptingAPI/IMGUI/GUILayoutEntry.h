#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/IMGUI/GUILayoutOption.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

// One control's place in a layout: the least and greatest size it takes, how much it stretches
// (a weight; 0 keeps it at its size), its style (whose margin spaces it from its neighbours)
// and the rectangle the layout gives it.
namespace KestoEngine
{
struct GUIStyle;

struct GUILayoutEntry : lintra::Object
{
    LINTRA_OBJECT(GUILayoutEntry, lintra::Object)
    static constexpr float kLarge = 10000.0f;

    float minWidth;
    float maxWidth;
    float minHeight;
    float maxHeight;
    Rect rect;
    int32_t stretchWidth;
    int32_t stretchHeight;
    // Spaces take no part in the margins between their neighbours.
    bool consideredForMargin;
    GUIStyle* m_Style;
    // The style's margin, read once when the style is set.
    int32_t m_MarginLeft;
    int32_t m_MarginRight;
    int32_t m_MarginTop;
    int32_t m_MarginBottom;

    static GUILayoutEntry* New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                               GUILayoutOptions* options);
    void ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style);

    GUIStyle* get_style() { return m_Style; }
    void set_style(GUIStyle* style);

    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyOptions(GUILayoutOptions* options);
};

void LinkGUILayoutEntryClasses();
} // namespace KestoEngine
