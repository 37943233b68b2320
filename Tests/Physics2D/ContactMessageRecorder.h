#pragma once

// Every 2D contact message a game object of the test scene receives, in order: the test
// environment registers the recorder on Transform, which every game object has once.
#include "Modules/Physics2D/ContactRecord2D.h"

#include <functional>
#include <string>
#include <vector>

class GameObject;

struct RecordedContactMessage
{
    GameObject* receiver = nullptr;
    std::string message;
    // Trigger messages: the collider they carry.
    Collider2D* other = nullptr;
    // Collision messages: the record seen from the receiving side.
    Collision2DView collision;
};

std::vector<RecordedContactMessage>& RecordedContactMessages();
// Runs inside each delivery, after it is recorded (a script's callback).
std::function<void(const RecordedContactMessage&)>& ContactMessageCallback();
void RegisterContactMessageRecorder();
