#include "ScriptingAPI/Core/KestoException.h"

#include "Kits/ClassLibrary/System/String.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(KestoException, "KestoEngine.dll", "KestoEngine", "KestoException", lintra::Exception, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_LITERAL(Result, int32_t, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, lintra::Exception*))
LINTRA_END()
LINTRA_CLASS(MissingComponentException, "KestoEngine.dll", "KestoEngine", "MissingComponentException", lintra::Exception, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
LINTRA_END()
// clang-format on

void LinkKestoExceptionClasses()
{
}

void KestoException::ctor()
{
    ctor(System::StringMembers::FromUTF8(kKestoExceptionDefaultMessage));
}

void KestoException::ctor(lintra::String* message)
{
    ctor(message, nullptr);
}

void KestoException::ctor(lintra::String* message, lintra::Exception* innerException)
{
    _message = message;
    _innerException = innerException;
    _HResult = Result;
}

void MissingComponentException::ctor()
{
    ctor(System::StringMembers::FromUTF8(kKestoExceptionDefaultMessage));
}

void MissingComponentException::ctor(lintra::String* message)
{
    _message = message;
    _HResult = KestoException::Result;
}
} // namespace KestoEngine
