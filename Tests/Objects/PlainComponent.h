#pragma once
// A component of the tests' own with the Component fields and nothing else; its class ID is one
// the class table leaves free, so no engine class can take it. The objects tests' environment
// registers it.
#include "Runtime/Objects/Component.h"

#include <cstdint>

class PlainComponent : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 227;
    static constexpr int32_t kBaseClassID = Component::kClassID;
    static constexpr const char* kClassName = "PlainComponent";
    static constexpr bool kIsAbstract = false;

    PlainComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }
};
