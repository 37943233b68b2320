#include "Kits/ClassLibrary/System/Exceptions.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraKeepLinked.h"
#include "Kits/Lintra/LintraNumberFormat.h"

#include <string>

namespace System
{
// clang-format off
LINTRA_CLASS(ArgumentNullException, lintra::kCorlibName, "System", "ArgumentNullException", ArgumentException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ArgumentOutOfRangeException, lintra::kCorlibName, "System", "ArgumentOutOfRangeException", ArgumentException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(InvalidOperationException, lintra::kCorlibName, "System", "InvalidOperationException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(NotSupportedException, lintra::kCorlibName, "System", "NotSupportedException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(NotImplementedException, lintra::kCorlibName, "System", "NotImplementedException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(FormatException, lintra::kCorlibName, "System", "FormatException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Collections::Generic::KeyNotFoundException, lintra::kCorlibName, "System.Collections.Generic", "KeyNotFoundException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Reflection::TargetInvocationException, lintra::kCorlibName, "System.Reflection", "TargetInvocationException", Exception, lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Reflection::TargetParameterCountException, lintra::kCorlibName, "System.Reflection", "TargetParameterCountException", Exception, lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Reflection::TargetException, lintra::kCorlibName, "System.Reflection", "TargetException", Exception, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
// clang-format on

namespace ExceptionMembers
{
String* get_Message(Exception* self)
{
    lintra::NotNull(self);
    if (self->_message != nullptr)
        return self->_message;
    return StringMembers::FromUTF8("Exception of type '" + lintra::ClassFullName(self->klass) + "' was thrown.");
}

String* get_StackTrace(Exception* self)
{
    return lintra::NotNull(self)->_stackTrace;
}

Exception* get_InnerException(Exception* self)
{
    return lintra::NotNull(self)->_innerException;
}

int32_t get_HResult(Exception* self)
{
    return lintra::NotNull(self)->_HResult;
}

void set_HResult(Exception* self, int32_t value)
{
    lintra::NotNull(self)->_HResult = value;
}

String* ToString(Exception* self)
{
    std::string text = lintra::ClassFullName(lintra::NotNull(self)->klass);
    const std::string message = StringMembers::ToUTF8(get_Message(self));
    if (!message.empty())
        text += ": " + message;
    if (self->_stackTrace != nullptr)
        text += "\n" + StringMembers::ToUTF8(self->_stackTrace);
    return StringMembers::FromUTF8(text);
}

Exception* Create(lintra::ClassInfo* klass, String* message, Exception* innerException)
{
    Exception* exception = static_cast<Exception*>(lintra::CreateException(klass, nullptr));
    exception->_message = message;
    exception->_innerException = innerException;
    return exception;
}
} // namespace ExceptionMembers

void RaiseArgumentNull(const char* parameterName)
{
    const std::string message = std::string("Value cannot be null.\nParameter name: ") + parameterName;
    lintra::RaiseNew<ArgumentNullException>(message.c_str());
}

void RaiseArgumentOutOfRange(const char* parameterName, const char* message)
{
    const std::string text = std::string(message) + "\nParameter name: " + parameterName;
    lintra::RaiseNew<ArgumentOutOfRangeException>(text.c_str());
}
} // namespace System

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/ClassLibrary/System/DateTime.h"
#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/Diagnostics/StackTrace.h"
#include "Kits/ClassLibrary/System/IComparable.h"
#include "Kits/ClassLibrary/System/IDisposable.h"
#include "Kits/ClassLibrary/System/Math.h"
#include "Kits/ClassLibrary/System/IntPtr.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/ClassLibrary/System/Security/SecurityException.h"
#include "Kits/ClassLibrary/System/Text/StringBuilder.h"
#include "Kits/ClassLibrary/System/Text/Encoding.h"
#include "Kits/ClassLibrary/System/Collections/Hashtable.h"
#include "Kits/ClassLibrary/System/IO/File.h"
#include "Kits/ClassLibrary/System/IO/MemoryStream.h"

namespace System
{
void RegisterClassLibrary()
{
    lintra::SetEnumNameFormatter(&EnumMembers::FormatBoxedName);
    // One symbol of every translation unit that registers classes, so that none is dropped.
    lintra::KeepLinked(&Reflection::MethodBaseOf,
                       static_cast<Reflection::MethodInfo* (*)(Type*, String*)>(&TypeMembers::GetMethod),
                       &Delegate::Combine,
                       &Diagnostics::StackTrace::New,
                       &Text::StringBuilder::New,
                       &Text::Encoding::get_UTF8,
                       &Collections::Hashtable::New,
                       &IO::MemoryStream::New,
                       &IO::File::Exists,
                       &DateTime::get_UtcNow,
                       &LinkAttributeClasses,
                       &Security::LinkSecurityException,
                       &LinkIntPtr,
                       &Collections::LinkEnumeratorInterfaces,
                       &Collections::LinkIteratorBlock,
                       &LinkLambdaClosure,
                       &LinkDisposableInterface,
                       &CompareObjects,
                       &SetRandomSeedSource,
                       static_cast<double (*)(double)>(&Math::Round),
                       static_cast<String* (*)(String*)>(&StringMembers::ToLower));
}
} // namespace System
