#pragma once

#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "UI/EventSystems/UIBehaviour.h"

// Sizes its own rectangle, per axis, to the minimum or preferred size the layout elements on
// its object report. It runs in the layout passes, so a fitted width is in place before any
// height is computed.
namespace KestoEngine
{
struct RectTransform;
}

namespace KestoEngine::UI
{
struct ContentSizeFitter : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(ContentSizeFitter, EventSystems::UIBehaviour)

    enum class FitMode : int32_t
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2,
    };

    FitMode m_HorizontalFit;
    FitMode m_VerticalFit;
    RectTransform* m_Rect;
    DrivenRectTransformTracker m_Tracker;

    void ctor();

    FitMode get_horizontalFit();
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit();
    void set_verticalFit(FitMode value);
    RectTransform* get_rectTransform();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    virtual void SetLayoutHorizontal();
    virtual void SetLayoutVertical();

    void HandleSelfFittingAlongAxis(int32_t axis);
    void SetDirty();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkContentSizeFitterClasses();
} // namespace KestoEngine::UI
