#pragma once

// Error codes of the kit's reports.
enum NxErrorCode : int
{
    NXE_NO_ERROR = 0,
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY = 3,
    NXE_INTERNAL_ERROR = 4,
    NXE_ASSERTION = 107,
    NXE_DB_INFO = 205,
    // Debug warnings: noise the engine drops.
    NXE_DB_WARNING = 206,
    NXE_DB_PRINT = 208,
};

enum class NxAssertResponse
{
    Continue = 0,
    Ignore = 1,
    Breakpoint = 2,
};

// Where the kit reports what went wrong, with its own file and line.
class NxUserOutputStream
{
public:
    virtual void reportError(NxErrorCode code, const char* message, const char* file, int line) = 0;
    virtual NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;

protected:
    ~NxUserOutputStream() = default;
};
