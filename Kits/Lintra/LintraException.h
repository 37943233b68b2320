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
    String* _stackTrace; // filled from the shadow stack when the exception is first raised
    Exception* _innerException;
    int32_t _HResult;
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
    ExecutionEngine,
};

ClassInfo* ExceptionClass(ExceptionKind kind);

// A new exception object of `klass` (an Exception subclass) with the message (UTF-8, may be null).
Object* CreateException(ClassInfo* klass, const char* message);
Object* CreateException(ExceptionKind kind, const char* message);

// Unwind to the nearest managed handler; never returns. The first raise of an exception
// records the managed call stack in its stack trace.
[[noreturn]] void Raise(Object* exception);
[[noreturn]] void Raise(ExceptionKind kind, const char* message);
// Raises a new exception of the class registered for the C++ type E.
template <class E>
[[noreturn]] void RaiseNew(const char* message);
[[noreturn]] void RaiseNullReference();
[[noreturn]] void RaiseInvalidCast();

// Translated `try { body } finally { final }`: `final` runs on both paths; a raise inside
// `final` replaces the travelling exception, as in the managed language.
template <class Body, class Final>
void TryFinally(Body&& body, Final&& final)
{
    try
    {
        body();
    }
    catch (...)
    {
        final();
        throw;
    }
    final();
}

// Translated `catch (E e)`: the caught exception as E, or null when the handler does not take
// it (the translated code then rethrows with `throw;`).
ClassInfo* ClassOfException(const ManagedException& caught);
bool ExceptionIsInstance(const ManagedException& caught, const ClassInfo* klass);

// The message of an exception object as UTF-8 (empty when it has none).
const String* ExceptionMessage(const Object* exception);
template <class T>
ClassInfo& ClassStorage();

template <class E>
void RaiseNew(const char* message)
{
    Raise(CreateException(&ClassStorage<E>(), message));
}
} // namespace lintra
