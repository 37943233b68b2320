#pragma once

#include "Platform/iOS/InputAxis.h"
#include "Platform/iOS/KeyNames.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The project's named input axes and the engine's live input state: keys (held, and their
// changes during this frame), the mouse, twelve joystick rows and the text typed this frame.
// The platform's input step feeds the state before the frame, UpdateAxes recomputes the axes
// at the player loop's input step, and ClearFrameState drops the per-frame part at its end.
class InputManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 13;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "InputManager";
    static constexpr bool kIsAbstract = false;

    static constexpr int32_t kJoystickRowCount = 12;
    static constexpr int32_t kJoystickAxisCount = 20;

    using KeyBits = std::bitset<kKeyCodeCount>;

    InputManager(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    // Returns the axes to the defaults.
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    // Appends the project defaults (two sets: keyboard and mouse, then joystick).
    void MakeDefaultAxes();

    // Rebuilds joystick row 0 from the controllers' rows, then updates every axis over the
    // time manager's frame delta (0 when there is no time manager).
    void UpdateAxes();
    void UpdateAxes(float deltaTime);

    // Lookups by exact axis name; an unknown name gives 0 or false.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;

    // Codes outside 1 to 569 are ignored.
    void SetKeyState(int32_t code, bool down);
    // False outside 0 to 569.
    bool GetKey(int32_t code) const;
    bool GetKeyDown(int32_t code) const;
    bool GetKeyUp(int32_t code) const;

    // 0 outside 12 rows of 20 axes; writes outside them are ignored.
    float GetJoystickAxisValue(int32_t row, int32_t index) const;
    void SetJoystickAxisValue(int32_t row, int32_t index, float value);

    // The end of a frame: key changes, mouse and scroll movement and typed text go.
    void ClearFrameState();
    // Everything the player pressed or moved is forgotten (axes, keys, joysticks, movement).
    void ResetInputState();

    const KeyBits& GetHeldKeys() const { return heldKeys; }
    const KeyBits& GetKeysDownThisFrame() const { return keysDownThisFrame; }
    const KeyBits& GetKeysUpThisFrame() const { return keysUpThisFrame; }

    std::vector<InputAxis> m_Axes;

    Vector2f mouseDelta = Vector2f(0.0f, 0.0f);
    Vector2f mouseScrollDelta = Vector2f(0.0f, 0.0f);
    Vector2f mousePosition = Vector2f(0.0f, 0.0f);
    std::string inputString;
    std::string compositionString;
    Vector2f compositionCursorPos = Vector2f(0.0f, 0.0f);
    bool resetRequested = false;
    int32_t imeCompositionMode = 0;
    bool quitRequested = false;
    bool simulateMouseWithTouches = true;

private:
    KeyBits heldKeys;
    KeyBits keysDownThisFrame;
    KeyBits keysUpThisFrame;
    float joystickAxisValues[kJoystickRowCount][kJoystickAxisCount] = {};
};

// The manager of slot 1; it must be installed.
InputManager& GetInputManager();
InputManager* GetInputManagerIfExists();
