#pragma once

#include "Kits/Lintra/LintraCorlib.h"

// The standard exceptions of the class library beyond those the runtime raises itself, and
// the members of System.Exception. (System.Exception's C++ type belongs to the runtime, so its
// members are free functions in ExceptionMembers.)
namespace System
{
using Object = lintra::Object;
using String = lintra::String;
using Type = lintra::Type;
using Exception = lintra::Exception;
using SystemException = lintra::SystemException;
using ArgumentException = lintra::ArgumentException;
using NullReferenceException = lintra::NullReferenceException;
using InvalidCastException = lintra::InvalidCastException;
using IndexOutOfRangeException = lintra::IndexOutOfRangeException;
using OverflowException = lintra::OverflowException;
using MissingMethodException = lintra::MissingMethodException;

struct ArgumentNullException : ArgumentException
{
    LINTRA_OBJECT(ArgumentNullException, ArgumentException)
};
struct ArgumentOutOfRangeException : ArgumentException
{
    LINTRA_OBJECT(ArgumentOutOfRangeException, ArgumentException)
};
struct InvalidOperationException : SystemException
{
    LINTRA_OBJECT(InvalidOperationException, SystemException)
};
struct NotSupportedException : SystemException
{
    LINTRA_OBJECT(NotSupportedException, SystemException)
};
struct NotImplementedException : SystemException
{
    LINTRA_OBJECT(NotImplementedException, SystemException)
};
struct FormatException : SystemException
{
    LINTRA_OBJECT(FormatException, SystemException)
};

namespace Collections::Generic
{
struct KeyNotFoundException : SystemException
{
    LINTRA_OBJECT(KeyNotFoundException, SystemException)
};
} // namespace Collections::Generic

namespace Reflection
{
struct TargetInvocationException : Exception
{
    LINTRA_OBJECT(TargetInvocationException, Exception)
};
struct TargetParameterCountException : Exception
{
    LINTRA_OBJECT(TargetParameterCountException, Exception)
};
struct TargetException : Exception
{
    LINTRA_OBJECT(TargetException, Exception)
};
} // namespace Reflection

namespace ExceptionMembers
{
// Message: the given text, or "Exception of type 'Ns.Name' was thrown." when none was given.
String* get_Message(Exception* self);
String* get_StackTrace(Exception* self);
Exception* get_InnerException(Exception* self);
int32_t get_HResult(Exception* self);
void set_HResult(Exception* self, int32_t value);
// "Ns.Name: message" then the stack trace on the next line when there is one.
String* ToString(Exception* self);
// A new exception of E with a message and an inner exception.
Exception* Create(lintra::ClassInfo* klass, String* message, Exception* innerException);
} // namespace ExceptionMembers

// Raises `(message)` as E; the parameter name is appended the way the class library does
// ("...\nParameter name: index").
[[noreturn]] void RaiseArgumentNull(const char* parameterName);
[[noreturn]] void RaiseArgumentOutOfRange(const char* parameterName, const char* message);

// Makes sure the class library's registrations are linked into the program; the runtime's
// start needs them before any lookup by name.
void RegisterClassLibrary();
} // namespace System
