#pragma once

#include "Game/Analysis/AnalysisLayout.h"
#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/GameObject.h"

// The analysis screens' null-tolerant control steps: a scene may leave out a panel it does not
// use (the potion panels, the tutorial's pictures), and a step on it is skipped.
namespace Game
{
inline void Show(dfControl* control, bool shown)
{
    if (control != nullptr)
        control->set_IsVisible(shown);
}

inline void Show(KestoEngine::GameObject* object, bool shown)
{
    if (object != nullptr)
        Show(object->GetComponent<dfControl>(), shown);
}

inline bool Visible(dfControl* control)
{
    return control != nullptr && control->get_IsVisible();
}

inline void SetText(dfLabel* label, lintra::String* text)
{
    if (label != nullptr)
        label->set_Text(text);
}

// The top edge of a control in GUI pixels from the top of the screen, y up (0 at the top).
inline float Top(dfControl* control, float screenHeight)
{
    return control->get_Position().y - screenHeight / 2.0f;
}

inline void SetTop(dfControl* control, float top, float screenHeight)
{
    const KestoEngine::Vector3 at = control->get_Position();
    control->set_Position(KestoEngine::Vector3(at.x, top + screenHeight / 2.0f, at.z));
}

inline void Move(dfControl* control, float right, float up)
{
    const KestoEngine::Vector3 at = control->get_Position();
    control->set_Position(KestoEngine::Vector3(at.x + right, at.y + up, at.z));
}

// A content panel takes its fitted size and moves right by the fit's shift; its background
// covers the screen and moves left by as much.
inline void ApplyPanelFit(dfControl* panel, dfControl* background, const PanelFit& fit, int32_t screenWidth,
                          int32_t screenHeight)
{
    panel->set_Size(KestoEngine::Vector2(fit.width, fit.height));
    Move(panel, fit.shift, 0.0f);
    if (background == nullptr)
        return;
    background->set_Size(KestoEngine::Vector2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
    Move(background, -fit.shift, 0.0f);
}
} // namespace Game
