#pragma once

#include <cstdint>
#include <string>

// The event record of the immediate-mode GUI as far as input needs it: the pointer and key
// fields that input fills and the command name a command event carries. The GUI adds its
// handling around it; a fresh record is an event to ignore with every other field cleared.

enum class EventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
};

struct EventRecord
{
    // First, as readers of the queue look at nothing else.
    EventType type = EventType::Ignore;
    float mousePositionX = 0.0f;
    float mousePositionY = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    int32_t keyCode = 0;
    std::string commandName;
};
