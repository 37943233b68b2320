#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cstdint>

// Managed exceptions. A raised exception travels through native frames as a C++ throw of
// ManagedException up to the nearest managed handler or invoker boundary. The exception
// object is held by a strong GC handle while it travels, because the C++ runtime keeps the
// thrown value in memory the collector does not scan.
namespace lintra
{
struct ClassInfo;

// System.Exception as far as the runtime itself needs it; the class library adds the rest.
struct Exception : Object
{
    explicit Exception(RawInit raw) : Object(raw) {}

    String* _message;
    String* _stackTrace;
    Exception* _innerException;
};

class ManagedException
{
public:
    explicit ManagedException(Object* exception);
    ManagedException(ManagedException&& other) noexcept;
    ManagedException(const ManagedException&) = delete;
    ManagedException& operator=(const ManagedException&) = delete;
    ManagedException& operator=(ManagedException&&) = delete;
    ~ManagedException();

    Object* Get() const;

private:
    uint32_t m_Handle;
};

// The standard exceptions the runtime raises itself.
enum class ExceptionKind
{
    Overflow,
    NullReference,
    IndexOutOfRange,
    InvalidCast,
    OutOfMemory,
    MissingMethod,
    Argument,
};

ClassInfo* ExceptionClass(ExceptionKind kind);

// A new exception object of `klass` (an Exception subclass) with the message (UTF-8, may be null).
Object* CreateException(ClassInfo* klass, const char* message);
Object* CreateException(ExceptionKind kind, const char* message);

// Unwind to the nearest managed handler; never returns.
[[noreturn]] void Raise(Object* exception);
[[noreturn]] void Raise(ExceptionKind kind, const char* message);

// The message of an exception object as UTF-8 (empty when it has none).
const String* ExceptionMessage(const Object* exception);
} // namespace lintra
