#pragma once

#include "ScriptingAPI/Math/Vector3.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/RaycastResult.h"

// The event record of one pointer (a touch or a mouse button): what it is over, what it
// pressed and drags, where it is and how it moved. The input modules keep one per pointer.
namespace KestoEngine
{
struct Camera;
}

namespace KestoEngine::EventSystems
{
struct PointerEventData : BaseEventData
{
    LINTRA_OBJECT(PointerEventData, BaseEventData)

    enum class InputButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };
    enum class FramePressState : int32_t
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3,
    };

    GameObject* m_PointerPress;
    GameObject* m_PointerEnter;
    GameObject* m_LastPress;
    GameObject* m_RawPointerPress;
    GameObject* m_PointerDrag;
    RaycastResult m_PointerCurrentRaycast;
    RaycastResult m_PointerPressRaycast;
    bool m_EligibleForClick;
    int32_t m_PointerId;
    Vector2 m_Position;
    Vector2 m_Delta;
    Vector2 m_PressPosition;
    Vector3 m_WorldPosition;
    Vector3 m_WorldNormal;
    float m_ClickTime;
    int32_t m_ClickCount;
    Vector2 m_ScrollDelta;
    bool m_UseDragThreshold;
    bool m_Dragging;
    InputButton m_Button;

    void ctor(EventSystem* eventSystem);
    static PointerEventData* New(EventSystem* eventSystem);

    GameObject* get_pointerPress() { return m_PointerPress; }
    // A new value moves the present one into lastPress; the same value changes nothing.
    void set_pointerPress(GameObject* value);
    GameObject* get_pointerEnter() { return m_PointerEnter; }
    void set_pointerEnter(GameObject* value) { m_PointerEnter = value; }
    GameObject* get_lastPress() { return m_LastPress; }
    GameObject* get_rawPointerPress() { return m_RawPointerPress; }
    void set_rawPointerPress(GameObject* value) { m_RawPointerPress = value; }
    GameObject* get_pointerDrag() { return m_PointerDrag; }
    void set_pointerDrag(GameObject* value) { m_PointerDrag = value; }
    RaycastResult get_pointerCurrentRaycast() { return m_PointerCurrentRaycast; }
    void set_pointerCurrentRaycast(RaycastResult value) { m_PointerCurrentRaycast = value; }
    RaycastResult get_pointerPressRaycast() { return m_PointerPressRaycast; }
    void set_pointerPressRaycast(RaycastResult value) { m_PointerPressRaycast = value; }
    bool get_eligibleForClick() { return m_EligibleForClick; }
    void set_eligibleForClick(bool value) { m_EligibleForClick = value; }
    int32_t get_pointerId() { return m_PointerId; }
    void set_pointerId(int32_t value) { m_PointerId = value; }
    Vector2 get_position() { return m_Position; }
    void set_position(Vector2 value) { m_Position = value; }
    Vector2 get_delta() { return m_Delta; }
    void set_delta(Vector2 value) { m_Delta = value; }
    Vector2 get_pressPosition() { return m_PressPosition; }
    void set_pressPosition(Vector2 value) { m_PressPosition = value; }
    Vector3 get_worldPosition() { return m_WorldPosition; }
    void set_worldPosition(Vector3 value) { m_WorldPosition = value; }
    Vector3 get_worldNormal() { return m_WorldNormal; }
    void set_worldNormal(Vector3 value) { m_WorldNormal = value; }
    float get_clickTime() { return m_ClickTime; }
    void set_clickTime(float value) { m_ClickTime = value; }
    int32_t get_clickCount() { return m_ClickCount; }
    void set_clickCount(int32_t value) { m_ClickCount = value; }
    Vector2 get_scrollDelta() { return m_ScrollDelta; }
    void set_scrollDelta(Vector2 value) { m_ScrollDelta = value; }
    bool get_useDragThreshold() { return m_UseDragThreshold; }
    void set_useDragThreshold(bool value) { m_UseDragThreshold = value; }
    bool get_dragging() { return m_Dragging; }
    void set_dragging(bool value) { m_Dragging = value; }
    InputButton get_button() { return m_Button; }
    void set_button(InputButton value) { m_Button = value; }

    // The event cameras of the current and of the press hit's raycaster, null without one.
    Camera* get_enterEventCamera();
    Camera* get_pressEventCamera();
    bool IsPointerMoving();
    bool IsScrolling();
    lintra::String* ToString() override;
};

void LinkPointerEventDataClasses();
} // namespace KestoEngine::EventSystems
