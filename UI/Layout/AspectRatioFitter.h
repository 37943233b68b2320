#pragma once

#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UI/EventSystems/UIBehaviour.h"

// Keeps its rectangle at one width-to-height ratio, acting at once when its settings or its
// rectangle change rather than in the layout passes.
namespace KestoEngine
{
struct RectTransform;
}

namespace KestoEngine::UI
{
struct AspectRatioFitter : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(AspectRatioFitter, EventSystems::UIBehaviour)

    enum class AspectMode : int32_t
    {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
    };

    AspectMode m_AspectMode;
    float m_AspectRatio;
    RectTransform* m_Rect;
    DrivenRectTransformTracker m_Tracker;

    void ctor();

    AspectMode get_aspectMode();
    void set_aspectMode(AspectMode value);
    float get_aspectRatio();
    void set_aspectRatio(float value);
    RectTransform* get_rectTransform();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    virtual void SetLayoutHorizontal();
    virtual void SetLayoutVertical();

    // A ratio of 0 or less, or NaN, drives nothing.
    void UpdateRect();
    float GetSizeDeltaToProduceSize(float size, int32_t axis);
    // (0, 0) without a rect transform parent.
    Vector2 GetParentSize();
    void SetDirty();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkAspectRatioFitterClasses();
} // namespace KestoEngine::UI
