#include "Platform/iOS/InputManager.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"

#include <cassert>
#include <cmath>

namespace
{
constexpr int32_t kTypeTreeVersion = 2;
constexpr uint32_t kAxesMetaFlags = 0x800;

struct DefaultAxis
{
    const char* name;
    InputAxisType type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    int32_t axis;
};

constexpr InputAxisType kButtons = InputAxisType::Buttons;
constexpr InputAxisType kMouse = InputAxisType::MouseMotion;
constexpr InputAxisType kJoystick = InputAxisType::JoystickAxis;

// Keyboard and mouse first, so that of two equally strong axes of one name the keyboard wins.
constexpr DefaultAxis kDefaultAxes[] = {
    {"Horizontal", kButtons, "right", "left", "d", "a", 3.0f, 0.001f, 3.0f, true, false, 0},
    {"Vertical", kButtons, "up", "down", "w", "s", 3.0f, 0.001f, 3.0f, true, false, 0},
    {"Fire1", kButtons, "left ctrl", "", "mouse 0", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire2", kButtons, "left alt", "", "mouse 1", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire3", kButtons, "left cmd", "", "mouse 2", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Jump", kButtons, "space", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Mouse X", kMouse, "", "", "", "", 0.0f, 0.0f, 0.1f, false, false, 0},
    {"Mouse Y", kMouse, "", "", "", "", 0.0f, 0.0f, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", kMouse, "", "", "", "", 0.0f, 0.0f, 0.1f, false, false, 2},
    {"Horizontal", kJoystick, "", "", "", "", 0.0f, 0.19f, 1.0f, false, false, 0},
    {"Vertical", kJoystick, "", "", "", "", 0.0f, 0.19f, 1.0f, false, true, 1},
    {"Fire1", kButtons, "joystick button 0", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire2", kButtons, "joystick button 1", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire3", kButtons, "joystick button 2", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Jump", kButtons, "joystick button 3", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Submit", kButtons, "return", "", "joystick button 0", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Submit", kButtons, "enter", "", "space", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Cancel", kButtons, "escape", "", "joystick button 1", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
};

bool IsValidKeyCode(int32_t code)
{
    return code > 0 && code < kKeyCodeCount;
}

bool IsValidJoystickSlot(int32_t row, int32_t index)
{
    return row >= 0 && row < InputManager::kJoystickRowCount && index >= 0 && index < InputManager::kJoystickAxisCount;
}
} // namespace

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    MakeDefaultAxes();
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kTypeTreeVersion);
    transfer.Transfer(m_Axes, "m_Axes", kAxesMetaFlags);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(InputManager)

void InputManager::InitializeClass()
{
    BuildKeyNameTables();
}

void InputManager::CleanupClass()
{
    FreeKeyNameTables();
}

void InputManager::RegisterClassCallbacks()
{
    ClassRegistration<InputManager>::RegisterClassCallbacks(&InputManager::InitializeClass, nullptr,
                                                            &InputManager::CleanupClass);
}

void InputManager::MakeDefaultAxes()
{
    for (const DefaultAxis& entry : kDefaultAxes)
    {
        InputAxis axis(entry.name);
        axis.type = static_cast<int32_t>(entry.type);
        axis.positiveButton = KeyCodeFromName(entry.positive);
        axis.negativeButton = KeyCodeFromName(entry.negative);
        axis.altPositiveButton = KeyCodeFromName(entry.altPositive);
        axis.altNegativeButton = KeyCodeFromName(entry.altNegative);
        axis.gravity = entry.gravity;
        axis.dead = entry.dead;
        axis.sensitivity = entry.sensitivity;
        axis.snap = entry.snap;
        axis.invert = entry.invert;
        axis.axis = entry.axis;
        m_Axes.push_back(std::move(axis));
    }
}

void InputManager::Reset()
{
    Base::Reset();
    m_Axes.clear();
    compositionString.clear();
    MakeDefaultAxes();
}

void InputManager::CheckConsistency()
{
    ResetInputState();
}

void InputManager::UpdateAxes()
{
    const TimeManager* time = GetTimeManagerIfExists();
    UpdateAxes(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::UpdateAxes(float deltaTime)
{
    // Row 0 is every controller at once: per axis the strongest, the lower row on a tie.
    float* combined = joystickAxisValues[0];
    for (int32_t index = 0; index < kJoystickAxisCount; ++index)
        combined[index] = 0.0f;
    for (int32_t row = 1; row < kJoystickRowCount; ++row)
    {
        for (int32_t index = 0; index < kJoystickAxisCount; ++index)
        {
            if (std::fabs(joystickAxisValues[row][index]) > std::fabs(combined[index]))
                combined[index] = joystickAxisValues[row][index];
        }
    }
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

float InputManager::GetAxis(std::string_view name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name.size() == name.size() && axis.m_Name == name && std::fabs(axis.value) > std::fabs(result))
            result = axis.value;
    }
    return result;
}

float InputManager::GetAxisRaw(std::string_view name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name.size() != name.size() || axis.m_Name != name)
            continue;
        const float reading = axis.GetRawReading();
        if (std::fabs(reading) > std::fabs(result))
            result = reading;
    }
    return result;
}

bool InputManager::GetButtonDown(std::string_view name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.type != static_cast<int32_t>(InputAxisType::Buttons) || axis.m_Name.size() != name.size() ||
            axis.m_Name != name)
            continue;
        for (const int32_t code : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton})
        {
            if (GetKeyDown(code))
                return true;
        }
    }
    return false;
}

void InputManager::SetKeyState(int32_t code, bool down)
{
    if (!IsValidKeyCode(code))
        return;
    const size_t bit = static_cast<size_t>(code);
    if (down)
    {
        if (!heldKeys.test(bit))
            keysDownThisFrame.set(bit);
        heldKeys.set(bit);
    }
    else
    {
        if (heldKeys.test(bit))
            keysUpThisFrame.set(bit);
        heldKeys.reset(bit);
    }
}

bool InputManager::GetKey(int32_t code) const
{
    if (!IsValidKeyCode(code))
        return false;
    const size_t bit = static_cast<size_t>(code);
    return heldKeys.test(bit) || keysDownThisFrame.test(bit);
}

bool InputManager::GetKeyDown(int32_t code) const
{
    return IsValidKeyCode(code) && keysDownThisFrame.test(static_cast<size_t>(code));
}

bool InputManager::GetKeyUp(int32_t code) const
{
    return IsValidKeyCode(code) && keysUpThisFrame.test(static_cast<size_t>(code));
}

float InputManager::GetJoystickAxisValue(int32_t row, int32_t index) const
{
    return IsValidJoystickSlot(row, index) ? joystickAxisValues[row][index] : 0.0f;
}

void InputManager::SetJoystickAxisValue(int32_t row, int32_t index, float value)
{
    if (IsValidJoystickSlot(row, index))
        joystickAxisValues[row][index] = value;
}

void InputManager::ClearFrameState()
{
    keysDownThisFrame.reset();
    keysUpThisFrame.reset();
    mouseDelta = Vector2f(0.0f, 0.0f);
    mouseScrollDelta = Vector2f(0.0f, 0.0f);
    inputString.clear();
}

void InputManager::ResetInputState()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    heldKeys.reset();
    keysDownThisFrame.reset();
    keysUpThisFrame.reset();
    for (auto& row : joystickAxisValues)
    {
        for (float& value : row)
            value = 0.0f;
    }
    mouseDelta = Vector2f(0.0f, 0.0f);
    mouseScrollDelta = Vector2f(0.0f, 0.0f);
}

InputManager& GetInputManager()
{
    Object* manager = GetGlobalManager(kInputManagerSlot);
    assert(manager != nullptr);
    return *static_cast<InputManager*>(manager);
}

InputManager* GetInputManagerIfExists()
{
    return static_cast<InputManager*>(GetGlobalManagerIfExists(kInputManagerSlot));
}
