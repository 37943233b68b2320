#pragma once

#include "Kits/PhysicsKit/NxUserOutputStream.h"

// The physics kit's reports in the engine's log: errors with the kit's file and line (its
// debug warnings dropped), assertions as assertions, prints as log messages.
class ErrorStream final : public NxUserOutputStream
{
public:
    void reportError(NxErrorCode code, const char* message, const char* file, int line) override;
    NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};
