#pragma once

#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <string>

class InputManager;

enum class InputAxisType : int32_t
{
    Buttons = 0,
    MouseMotion = 1,
    JoystickAxis = 2,
};

// One named virtual axis or button: keys that push it towards +1 or -1 (buttons), or a mouse
// or joystick axis it follows. Recomputed once per frame by the input manager.
class InputAxis final
{
public:
    InputAxis() = default;
    explicit InputAxis(std::string name) : m_Name(std::move(name)) {}

    // Moves `value` towards what the live input asks for over `deltaTime` seconds.
    virtual void Update(const InputManager& input, float deltaTime);

    // Axes of the buttons type read their keys' state raw; the others their processed value.
    float GetRawReading() const { return type == static_cast<int32_t>(InputAxisType::Buttons) ? rawValue : value; }
    // Brings a button axis back towards 0 at the speed of gravity.
    void ApplyGravity(float deltaTime);

    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joyNum = 0;
    int32_t type = 0;
    float value = 0.0f;
    float rawValue = 0.0f;
    int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

};

// Seven strings of at least a length word each, three floats, two flags padded to a word and
// three integers: a count read from a file is checked against this before axes are made.
template <>
struct SerializeTraits<InputAxis>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 7 * 4 + 3 * 4 + 4 + 3 * 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return InputAxis::GetTypeString(); }
    static const void* GetValueAddress(const InputAxis& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(InputAxis& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};
