#include "Kits/Lintra/LintraException.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Lintra/LintraUnhandledException.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <atomic>
#include <string>
#include <vector>

namespace lintra
{
namespace
{
std::atomic<UnhandledExceptionHandler> s_UnhandledExceptionHandler{nullptr};
}

ManagedException::ManagedException(Object* exception) : m_Handle(GCHandleNew(exception, GCHandleKind::Strong))
{
}

ManagedException::ManagedException(ManagedException&& other) noexcept : m_Handle(other.m_Handle)
{
    other.m_Handle = 0;
}

ManagedException::~ManagedException()
{
    if (m_Handle != 0)
        GCHandleFree(m_Handle);
}

Object* ManagedException::Get() const
{
    return GCHandleGetTarget(m_Handle);
}

ClassInfo* ExceptionClass(ExceptionKind kind)
{
    switch (kind)
    {
    case ExceptionKind::Overflow: return &ClassStorage<OverflowException>();
    case ExceptionKind::NullReference: return &ClassStorage<NullReferenceException>();
    case ExceptionKind::IndexOutOfRange: return &ClassStorage<IndexOutOfRangeException>();
    case ExceptionKind::InvalidCast: return &ClassStorage<InvalidCastException>();
    case ExceptionKind::OutOfMemory: return &ClassStorage<OutOfMemoryException>();
    case ExceptionKind::MissingMethod: return &ClassStorage<MissingMethodException>();
    case ExceptionKind::Argument: return &ClassStorage<ArgumentException>();
    case ExceptionKind::ExecutionEngine: return &ClassStorage<ExecutionEngineException>();
    }
    return &ClassStorage<Exception>();
}

Object* CreateException(ClassInfo* klass, const char* message)
{
    if (!IsSubclassOf(klass, &ClassStorage<Exception>()))
    {
        ReportLogMessage("Lintra: an exception must derive from System.Exception", 0, __FILE__, __LINE__, 1, 0);
        klass = &ClassStorage<Exception>();
    }
    Exception* exception = static_cast<Exception*>(NewObject(klass));
    if (exception != nullptr && message != nullptr)
        exception->_message = NewStringUTF8(message);
    return exception;
}

Object* CreateException(ExceptionKind kind, const char* message)
{
    return CreateException(ExceptionClass(kind), message);
}

void Raise(Object* exception)
{
    if (exception == nullptr)
        exception = CreateException(ExceptionKind::NullReference, nullptr);
    if (IsSubclassOf(exception->klass, &ClassStorage<Exception>()))
    {
        Exception* managed = static_cast<Exception*>(exception);
        if (managed->_stackTrace == nullptr)
        {
            const std::string trace = FormatFrames(CaptureFrames(0));
            managed->_stackTrace = NewStringUTF8(trace.c_str(), trace.size());
        }
    }
    throw ManagedException(exception);
}

void RaiseArgumentOutOfRangeByName(const char* message)
{
    ClassInfo* klass = ClassFromName(GetCorlib(), "System", "ArgumentOutOfRangeException");
    Raise(CreateException(klass != nullptr ? klass : ExceptionClass(ExceptionKind::Argument), message));
}

void RaiseNullReference()
{
    Raise(ExceptionKind::NullReference, "Object reference not set to an instance of an object");
}

void RaiseInvalidCast()
{
    Raise(ExceptionKind::InvalidCast, "Cannot cast from source type to destination type.");
}

ClassInfo* ClassOfException(const ManagedException& caught)
{
    Object* exception = caught.Get();
    return exception != nullptr ? exception->klass : nullptr;
}

bool ExceptionIsInstance(const ManagedException& caught, const ClassInfo* klass)
{
    const ClassInfo* thrown = ClassOfException(caught);
    return thrown != nullptr && IsSubclassOf(thrown, klass);
}

void Raise(ExceptionKind kind, const char* message)
{
    Raise(CreateException(kind, message));
}

void RaiseIndexOutOfRange()
{
    Raise(ExceptionKind::IndexOutOfRange, "Index was outside the bounds of the array.");
}

const String* ExceptionMessage(const Object* exception)
{
    if (exception == nullptr || !IsSubclassOf(exception->klass, &ClassStorage<Exception>()))
        return nullptr;
    return static_cast<const Exception*>(exception)->_message;
}

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    s_UnhandledExceptionHandler.store(handler);
}

void ReportUnhandledException(Object* exception)
{
    if (UnhandledExceptionHandler handler = s_UnhandledExceptionHandler.load())
    {
        handler(exception);
        return;
    }
    std::string message;
    if (const String* text = ExceptionMessage(exception))
    {
        std::vector<char> bytes(static_cast<size_t>(text->length) * 4 + 1);
        message.assign(bytes.data(), ConvertUTF16ToUTF8(text->Chars(), text->length, bytes.data()));
    }
    ReportLogMessage(FormatString("Lintra: unhandled exception %s: %s",
                                  exception != nullptr ? ClassFullName(exception->klass).c_str() : "(null)",
                                  message.c_str())
                         .c_str(),
                     0, __FILE__, __LINE__, 1, 0);
}
} // namespace lintra
