#pragma once

#include "UI/EventSystems/PointerInputModule.h"

// Turns each touch into a pointer with press, click, drag and drop events; where the engine
// reports no touch support it fakes one touch from the left mouse button. On the device the
// engine reports touches, so this is the module that processes them.
namespace KestoEngine::EventSystems
{
struct TouchInputModule : PointerInputModule
{
    LINTRA_OBJECT(TouchInputModule, PointerInputModule)

    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    bool m_AllowActivationOnStandalone;

    void ctor();

    bool get_allowActivationOnStandalone() { return m_AllowActivationOnStandalone; }
    void set_allowActivationOnStandalone(bool value) { m_AllowActivationOnStandalone = value; }

    lintra::String* ToString() override;
    void Process() override;
    bool ShouldActivateModule() override;
    void DeactivateModule() override;
    void UpdateModule() override;
    bool IsModuleSupported() override;

    // The press part under `pressed`, then the release part under `released`.
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released);

private:
    bool UseFakeInput();
    void FakeTouches();
    void ProcessTouchEvents();
    void SendUpdateEventToSelectedObject();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkTouchInputModuleClasses();
} // namespace KestoEngine::EventSystems
