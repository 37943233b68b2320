#pragma once

#include "UI/Controls/Selectable.h"
#include "UI/EventSystems/BaseEventData.h"

// What moves do to a control that slides along one axis (the slider and the scroll bar): a move
// along its axis steps its value when nothing is navigated to that way, and automatic navigation
// finds no neighbour along that axis at all, so that the moves are the control's own.
namespace KestoEngine::UI
{
// `control` offers get_axis(), get_reverseValue(), get_value(), get_stepSize() and Set(value, send).
template <class Control>
void MoveAlongAxis(Control& control, EventSystems::AxisEventData* eventData)
{
    if (!control.IsActive() || !control.IsInteractable())
    {
        control.Selectable::OnMove(eventData);
        return;
    }
    const bool horizontal = control.get_axis() == Control::Axis::Horizontal;
    const bool reverse = control.get_reverseValue();
    const float v = control.get_value();
    const float s = control.get_stepSize();
    bool applies = false;
    float newValue = v;
    switch (eventData->get_moveDir())
    {
    case EventSystems::MoveDirection::Left:
        applies = horizontal && control.FindSelectableOnLeft() == nullptr;
        newValue = reverse ? v + s : v - s;
        break;
    case EventSystems::MoveDirection::Right:
        applies = horizontal && control.FindSelectableOnRight() == nullptr;
        newValue = reverse ? v - s : v + s;
        break;
    case EventSystems::MoveDirection::Up:
        applies = !horizontal && control.FindSelectableOnUp() == nullptr;
        newValue = reverse ? v - s : v + s;
        break;
    case EventSystems::MoveDirection::Down:
        applies = !horizontal && control.FindSelectableOnDown() == nullptr;
        newValue = reverse ? v + s : v - s;
        break;
    default:
        return;
    }
    if (applies)
        control.Set(newValue, true);
    else
        control.Selectable::OnMove(eventData);
}

// Automatic navigation leaves the control's own axis to its moves.
inline bool LeavesAxisToMoves(const Navigation& navigation, bool alongOwnAxis)
{
    return navigation.m_Mode == Navigation::Mode::Automatic && alongOwnAxis;
}
} // namespace KestoEngine::UI
