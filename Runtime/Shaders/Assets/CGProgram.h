#pragma once

#include "Runtime/Mono/TextAsset.h"

// The program source a shader was compiled from, kept as text.
class CGProgram : public TextAsset
{
public:
    using Base = TextAsset;
    static constexpr int32_t kClassID = 109;
    static constexpr int32_t kBaseClassID = 49;
    static constexpr const char* kClassName = "CGProgram";
    static constexpr bool kIsAbstract = false;

    CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }

    static void RegisterClassCallbacks();
};
