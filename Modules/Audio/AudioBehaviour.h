#pragma once

#include "Runtime/Objects/Behaviour.h"

#include <cstdint>

// The common base of the components that place or play sound (sources, the listener, filters).
// It adds nothing serialized of its own.
class AudioBehaviour : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 180;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "AudioBehaviour";
    static constexpr bool kIsAbstract = true;

    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
};
