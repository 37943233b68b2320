#pragma once
// One event of a clip: at a clip time, a script method of the given name is called on the
// animated game object, with at most one argument taken from the record.

#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <string>

class AnimationState;

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    // Offered to scripts both as "data" and as "stringParameter".
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    // Stored and serialized; firing does not use it.
    int32_t messageOptions = 0;
    // The legacy state firing the event, only for the duration of one call.
    AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Align();
        transfer.Transfer(data, "data");
        transfer.Align();
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
