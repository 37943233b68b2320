#pragma once
// Test components for the layout passes: an element that reports fixed sizes, a group and a
// self controller that trace every pass step, and an element whose height follows its width.
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

namespace UISystemTests
{
// Reports the sizes in its fields at priority m_Priority (-1 leaves a size unsaid, as it is
// until a test sets one). The other test elements start from it and change what they test.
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
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical();
    virtual float get_minWidth();
    virtual float get_preferredWidth();
    virtual float get_flexibleWidth();
    virtual float get_minHeight();
    virtual float get_preferredHeight();
    virtual float get_flexibleHeight();
    virtual int32_t get_layoutPriority();
};

// A layout group that lays nothing out and traces "<object>: <step>" for each pass step; it
// raises in its vertical calculation when m_ThrowInVertical is set, and destroys
// m_DestroyInVertical there when one is given.
struct TracedGroup : FixedElement
{
    LINTRA_OBJECT(TracedGroup, FixedElement)
    bool m_ThrowInVertical;
    KestoEngine::GameObject* m_DestroyInVertical;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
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

// Like wrapping text: its preferred height is m_Area over the width its rectangle has when the
// vertical input is calculated.
struct WrappingElement : FixedElement
{
    LINTRA_OBJECT(WrappingElement, FixedElement)
    float m_Area;
    void CalculateLayoutInputVertical() override;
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
