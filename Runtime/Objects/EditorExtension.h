#pragma once

#include "Runtime/Objects/Object.h"

// The class between Object and everything that makes up scenes and assets (game objects,
// components, named assets); in the player it adds nothing but its class ID.
class EditorExtension : public Object
{
public:
    using Base = Object;
    static constexpr int32_t kClassID = 18;
    static constexpr int32_t kBaseClassID = 0;
    static constexpr const char* kClassName = "EditorExtension";
    static constexpr bool kIsAbstract = false;

    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }

    static void RegisterClassCallbacks();
};
