#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "ScriptingAPI/Application/Touch.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/PointerEventData.h"

// The base of modules that track pointers: one event record per pointer id (touches by finger
// id, the mouse's three buttons by negative ids), the mouse's per-frame button states, and the
// start and delivery of drags.
namespace KestoEngine::EventSystems
{
struct PointerInputModule : BaseInputModule
{
    LINTRA_OBJECT(PointerInputModule, BaseInputModule)

    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;
    static constexpr int32_t kFakeTouchesId = -4;

    using InputButton = PointerEventData::InputButton;
    using FramePressState = PointerEventData::FramePressState;

    struct MouseButtonEventData : lintra::Object
    {
        LINTRA_OBJECT(MouseButtonEventData, lintra::Object)
        FramePressState buttonState;
        PointerEventData* buttonData;
        static MouseButtonEventData* New();
        bool PressedThisFrame();
        bool ReleasedThisFrame();
    };

    struct ButtonState : lintra::Object
    {
        LINTRA_OBJECT(ButtonState, lintra::Object)
        InputButton m_Button;
        MouseButtonEventData* m_EventData;
        static ButtonState* New(InputButton button);
        InputButton get_button() { return m_Button; }
        MouseButtonEventData* get_eventData() { return m_EventData; }
    };

    struct MouseState : lintra::Object
    {
        LINTRA_OBJECT(MouseState, lintra::Object)
        lintra::List<ButtonState*>* m_TrackedButtons;
        static MouseState* New();
        bool AnyPressesThisFrame();
        bool AnyReleasesThisFrame();
        // Tracks the button on first request.
        ButtonState* GetButtonState(InputButton button);
        void SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data);
    };

    using PointerMap = System::Collections::Generic::Dictionary<int32_t, PointerEventData*>;

    PointerMap* m_PointerData;
    MouseState* m_MouseState;

    void ctor();

    // Creates the record for the id when asked to; true when it did.
    bool GetPointerData(int32_t id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    PointerEventData* GetLastPointerEventData(int32_t id);
    // The touch's record, moved and cast for this frame; pressed on its first frame.
    PointerEventData* GetTouchPointerEventData(Touch input, bool& pressed, bool& released);
    void CopyFromTo(PointerEventData* from, PointerEventData* to);
    static FramePressState StateForMouseButton(int32_t buttonId);
    virtual MouseState* GetMousePointerEventData();
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    virtual void ProcessMove(PointerEventData* pointerEvent);
    virtual void ProcessDrag(PointerEventData* pointerEvent);
    bool IsPointerOverGameObject(int32_t pointerId) override;
    // Exits every pointer's hover chain, forgets the pointers and clears the selection.
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);
    lintra::String* ToString() override;

    // The press and the release of one pointer, shared by the mouse and the touch paths; a
    // touch also updates its hover on press and leaves its hover chain on release.
    enum class PointerKind
    {
        Mouse,
        Touch,
    };
    void ProcessPointerPress(PointerEventData* pointerEvent, PointerKind kind);
    void ProcessPointerRelease(PointerEventData* pointerEvent, PointerKind kind);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkPointerInputModuleClasses();
} // namespace KestoEngine::EventSystems
