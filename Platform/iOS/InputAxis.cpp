#include "Platform/iOS/InputAxis.h"

#include "Platform/iOS/InputManager.h"

#include <algorithm>

namespace
{
bool IsPressed(const InputManager& input, int32_t code)
{
    // Code 0 is never held, so an empty button field never counts.
    return input.GetKey(code);
}

float MouseReading(const InputManager& input, int32_t axis)
{
    switch (axis)
    {
    case 0: return input.mouseDelta.x;
    case 1: return input.mouseDelta.y;
    case 3: return input.mouseScrollDelta.x;
    default: return input.mouseScrollDelta.y;
    }
}
} // namespace

void InputAxis::ApplyGravity(float deltaTime)
{
    if (gravity == 0.0f)
        return;
    if (value > 0.0f)
    {
        value -= gravity * deltaTime;
        if (value < 0.0f)
            value = 0.0f;
    }
    else if (value < 0.0f)
    {
        value += gravity * deltaTime;
        if (value > 0.0f)
            value = 0.0f;
    }
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value of an inverted axis is the negated one; undo that while computing.
    if (invert)
        value = -value;

    switch (static_cast<InputAxisType>(type))
    {
    case InputAxisType::JoystickAxis:
    {
        const float position = input.GetJoystickAxisValue(joyNum, axis);
        rawValue = position;
        const float scaled = sensitivity * position;
        if (scaled > 1.0f)
            value = 1.0f;
        else if (scaled < -1.0f)
            value = -1.0f;
        else if (scaled > -dead && scaled < dead)
            value = 0.0f;
        else if (scaled > 0.0f)
            value = (scaled - dead) / (1.0f - dead);
        else
            value = (scaled + dead) / (1.0f - dead);
        break;
    }
    case InputAxisType::MouseMotion:
    {
        const float movement = MouseReading(input, axis);
        rawValue = movement;
        value = sensitivity * movement;
        break;
    }
    default:
    {
        const bool positive = IsPressed(input, positiveButton) || IsPressed(input, altPositiveButton);
        const bool negative = IsPressed(input, negativeButton) || IsPressed(input, altNegativeButton);
        rawValue = 0.0f;
        if (positive && negative)
            break;
        if (positive)
        {
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += sensitivity * deltaTime;
                if (value < 0.0f)
                    value += gravity * deltaTime;
                value = std::min(value, 1.0f);
            }
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= sensitivity * deltaTime;
                if (value > 0.0f)
                    value -= gravity * deltaTime;
                value = std::max(value, -1.0f);
            }
            rawValue = -1.0f;
        }
        else
            ApplyGravity(deltaTime);
        break;
    }
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

namespace
{
template <class TransferFunction>
void TransferKeyName(TransferFunction& transfer, int32_t& code, const char* name)
{
    // Stored settings name their keys; memory holds the codes.
    std::string keyName;
    if constexpr (TransferFunction::kIsWriting)
        keyName = KeyNameFromCode(code);
    transfer.Transfer(keyName, name, 0x800);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        code = KeyCodeFromName(keyName);
}
} // namespace

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Align();
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Align();
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", 0x800);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

template void InputAxis::Transfer(BinaryWriteTransfer&);
template void InputAxis::Transfer(BinaryReadTransfer&);
template void InputAxis::Transfer(PPtrRemapper&);
template void InputAxis::Transfer(TypeTreeBuilder&);
