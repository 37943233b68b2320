#pragma once

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraRegistration.h"

// The core library's classes that the runtime itself needs ("mscorlib.dll"): the roots of the
// hierarchy, the primitive value types, System.Type and the exceptions the runtime raises.
// The class library (a later layer) declares the rest of the core library in the same idiom.
namespace lintra
{
constexpr const char* kCorlibName = "mscorlib.dll";

struct ValueType : Object
{
    explicit ValueType(RawInit raw) : Object(raw) {}
};

struct Enum : ValueType
{
    explicit Enum(RawInit raw) : ValueType(raw) {}
};

// System.Type: one object per class, created on first request and kept by a GC handle.
struct Type : Object
{
    explicit Type(RawInit raw) : Object(raw) {}

    String* ToString() override; // the class's full name

    ClassInfo* m_Class;
};

struct SystemException : Exception
{
    explicit SystemException(RawInit raw) : Exception(raw) {}
};
struct ArithmeticException : SystemException
{
    explicit ArithmeticException(RawInit raw) : SystemException(raw) {}
};
struct OverflowException : ArithmeticException
{
    explicit OverflowException(RawInit raw) : ArithmeticException(raw) {}
};
struct NullReferenceException : SystemException
{
    explicit NullReferenceException(RawInit raw) : SystemException(raw) {}
};
struct IndexOutOfRangeException : SystemException
{
    explicit IndexOutOfRangeException(RawInit raw) : SystemException(raw) {}
};
struct InvalidCastException : SystemException
{
    explicit InvalidCastException(RawInit raw) : SystemException(raw) {}
};
struct OutOfMemoryException : SystemException
{
    explicit OutOfMemoryException(RawInit raw) : SystemException(raw) {}
};
struct MissingMethodException : SystemException
{
    explicit MissingMethodException(RawInit raw) : SystemException(raw) {}
};
struct ArgumentException : SystemException
{
    explicit ArgumentException(RawInit raw) : SystemException(raw) {}
};
struct ExecutionEngineException : SystemException
{
    explicit ExecutionEngineException(RawInit raw) : SystemException(raw) {}
};

// Makes sure the core library's registrations are linked into the program.
void RegisterCorlib();

// The System.Type object of a class (created on first request); its class back.
Type* ClassGetTypeObject(ClassInfo* klass);
ClassInfo* ClassFromTypeObject(const Object* typeObject);
} // namespace lintra
