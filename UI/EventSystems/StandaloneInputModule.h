#pragma once

#include "UI/EventSystems/PointerInputModule.h"

// Mouse plus keyboard or controller: update-selected, navigation moves with key repeat, submit
// and cancel go to the selected object, and the three mouse buttons and the wheel become
// pointer events. On the device it is supported only when allowed on mobile devices.
namespace KestoEngine::EventSystems
{
struct StandaloneInputModule : PointerInputModule
{
    LINTRA_OBJECT(StandaloneInputModule, PointerInputModule)

    // Obsolete: "Mode is no longer needed on input module as it handles both mouse and keyboard
    // simultaneously."
    enum class InputMode : int32_t
    {
        Mouse = 0,
        Buttons = 1,
    };

    float m_NextAction;
    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    lintra::String* m_HorizontalAxis;
    lintra::String* m_VerticalAxis;
    lintra::String* m_SubmitButton;
    lintra::String* m_CancelButton;
    float m_InputActionsPerSecond;
    bool m_AllowActivationOnMobileDevice;

    void ctor();

    InputMode get_inputMode() { return InputMode::Mouse; }
    lintra::String* get_horizontalAxis() { return m_HorizontalAxis; }
    void set_horizontalAxis(lintra::String* value) { m_HorizontalAxis = value; }
    lintra::String* get_verticalAxis() { return m_VerticalAxis; }
    void set_verticalAxis(lintra::String* value) { m_VerticalAxis = value; }
    lintra::String* get_submitButton() { return m_SubmitButton; }
    void set_submitButton(lintra::String* value) { m_SubmitButton = value; }
    lintra::String* get_cancelButton() { return m_CancelButton; }
    void set_cancelButton(lintra::String* value) { m_CancelButton = value; }
    float get_inputActionsPerSecond() { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    bool get_allowActivationOnMobileDevice() { return m_AllowActivationOnMobileDevice; }
    void set_allowActivationOnMobileDevice(bool value) { m_AllowActivationOnMobileDevice = value; }

    void Process() override;
    bool ShouldActivateModule() override;
    void DeactivateModule() override;
    void ActivateModule() override;
    void UpdateModule() override;
    bool IsModuleSupported() override;

    bool SendUpdateEventToSelectedObject();
    // Key repeat at inputActionsPerSecond; a new press of an axis acts at once.
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    bool AllowMoveEventProcessing(float time);
    Vector2 GetRawMoveVector();
    void ProcessMouseEvent();
    static bool UseMouse(bool pressed, bool released, PointerEventData* pointerData);
    void ProcessMousePress(MouseButtonEventData* data);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkStandaloneInputModuleClasses();
} // namespace KestoEngine::EventSystems
