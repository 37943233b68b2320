#pragma once
// Test components for the layout passes: an element that reports fixed sizes, a group and a
// self controller that trace every pass step, and an element whose height follows its width.
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

namespace UISystemTests
{
// Reports the sizes in its fields at priority m_Priority (-1 leaves a size unsaid).
struct FixedElement : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FixedElement, KestoEngine::MonoBehaviour)
    float m_MinWidth;
    float m_PreferredWidth;
    float m_FlexibleWidth;
    float m_MinHeight;
    float m_PreferredHeight;
    float m_FlexibleHeight;
    int32_t m_Priority;
    void ctor();
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical();
    float get_minWidth();
    float get_preferredWidth();
    float get_flexibleWidth();
    float get_minHeight();
    float get_preferredHeight();
    float get_flexibleHeight();
    int32_t get_layoutPriority();
};

// A layout group that lays nothing out and traces "<object>: <step>" for each pass step; it
// raises in its vertical calculation when m_ThrowInVertical is set, and destroys
// m_DestroyInVertical there when one is given.
struct TracedGroup : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TracedGroup, KestoEngine::MonoBehaviour)
    bool m_ThrowInVertical;
    KestoEngine::GameObject* m_DestroyInVertical;
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical();
    float get_minWidth();
    float get_preferredWidth();
    float get_flexibleWidth();
    float get_minHeight();
    float get_preferredHeight();
    float get_flexibleHeight();
    int32_t get_layoutPriority();
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};

// A self controller that traces its two steps.
struct TracedSelfController : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TracedSelfController, KestoEngine::MonoBehaviour)
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};

// Like wrapping text: preferred width m_Width, preferred height m_Area over the width its
// rectangle has when the vertical input is calculated.
struct WrappingElement : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WrappingElement, KestoEngine::MonoBehaviour)
    float m_Width;
    float m_Area;
    float m_Height;
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical();
    float get_minWidth();
    float get_preferredWidth();
    float get_flexibleWidth();
    float get_minHeight();
    float get_preferredHeight();
    float get_flexibleHeight();
    int32_t get_layoutPriority();
};

// The rectangle of a component's object.
KestoEngine::RectTransform* RectOf(KestoEngine::Component* component);

// Where a child a group placed sits: left and top inset in its parent, width and height.
struct Placement
{
    float left;
    float top;
    float width;
    float height;
};
Placement PlacementOf(KestoEngine::RectTransform* child);
} // namespace UISystemTests
