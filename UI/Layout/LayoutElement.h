#pragma once

#include "UI/EventSystems/UIBehaviour.h"

// Explicit sizes for an object's layout, over what its other elements report (priority 1):
// a value of 0 or more overrides, -1 leaves the others' value. It can also take its object out
// of its parent group's layout.
namespace KestoEngine::UI
{
struct LayoutElement : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(LayoutElement, EventSystems::UIBehaviour)

    bool m_IgnoreLayout;
    float m_MinWidth;
    float m_MinHeight;
    float m_PreferredWidth;
    float m_PreferredHeight;
    float m_FlexibleWidth;
    float m_FlexibleHeight;

    void ctor();

    virtual bool get_ignoreLayout();
    virtual void set_ignoreLayout(bool value);
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical();
    virtual float get_minWidth();
    virtual void set_minWidth(float value);
    virtual float get_minHeight();
    virtual void set_minHeight(float value);
    virtual float get_preferredWidth();
    virtual void set_preferredWidth(float value);
    virtual float get_preferredHeight();
    virtual void set_preferredHeight(float value);
    virtual float get_flexibleWidth();
    virtual void set_flexibleWidth(float value);
    virtual float get_flexibleHeight();
    virtual void set_flexibleHeight(float value);
    virtual int32_t get_layoutPriority();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnBeforeTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;

    void SetDirty();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkLayoutElementClasses();
} // namespace KestoEngine::UI
