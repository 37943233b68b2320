#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The engine API's own exceptions. The engine raises KestoException from its bindings for
// rule violations of scripts; MissingComponentException exists for scripts and is never raised
// by the engine.
namespace KestoEngine
{
inline constexpr const char* kKestoExceptionDefaultMessage = "A Kesto Runtime error occurred!";

struct KestoException : lintra::Exception
{
    LINTRA_OBJECT(KestoException, lintra::Exception)
    // 0x80004003 as a signed pattern.
    static constexpr int32_t Result = -2147467261;

    void ctor();
    void ctor(lintra::String* message);
    void ctor(lintra::String* message, lintra::Exception* innerException);
};

struct MissingComponentException : lintra::Exception
{
    LINTRA_OBJECT(MissingComponentException, lintra::Exception)
    void ctor();
    void ctor(lintra::String* message);
};

void LinkKestoExceptionClasses();
} // namespace KestoEngine
