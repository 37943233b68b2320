#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

void GUILabel(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetEventType() == EventType::Repaint)
        style.Draw(state, position, content, false, false, false, false);
}

bool GUIButton(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style)
{
    const int32_t id = GetGUIControlIDWithRect(state, kGUIButtonHint, FocusType::Native, position);
    // The mouse is in screen pixels; the rectangle in the clip's coordinates.
    const Vector2f mouse = state.clipState.Clip(state.GetMousePosition());
    const bool over = RectContains(position, mouse) && state.clipState.IsVisible(state.GetMousePosition());
    switch (state.GetEventTypeForControl(id))
    {
    case EventType::MouseDown:
        if (over)
        {
            state.hotControl = id;
            state.UseEvent();
        }
        return false;
    case EventType::MouseUp:
        if (state.hotControl != id)
            return false;
        state.hotControl = 0;
        state.UseEvent();
        return over;
    case EventType::MouseDrag:
        if (state.hotControl == id)
            state.UseEvent();
        return false;
    case EventType::Repaint:
        style.Draw(state, position, content, id, false);
        return false;
    default:
        return false;
    }
}
