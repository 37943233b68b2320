#include "ScriptingAPI/Core/ScriptHelpers.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraStackTrace.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(KestoException, "KestoEngine.dll", "KestoEngine", "KestoException", lintra::SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(SerializeField, "KestoEngine.dll", "KestoEngine", "SerializeField", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(StackTraceUtility, "KestoEngine.dll", "KestoEngine", "StackTraceUtility", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(projectFolder, lintra::kFieldPrivate)
    LINTRA_METHOD(SetProjectFolder, lintra::kMethodPrivate)
    LINTRA_METHOD(ExtractStackTrace, lintra::kMethodPublic)
    LINTRA_METHOD(ExtractStringFromExceptionInternal, lintra::kMethodPrivate)
    LINTRA_METHOD(PostprocessStacktrace, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(AttributeHelperEngine, "KestoEngine.dll", "KestoEngine", "AttributeHelperEngine", lintra::Object, 0)
    LINTRA_METHOD(GetRequiredComponents, lintra::kMethodPrivate)
    LINTRA_METHOD(GetParentTypeDisallowingMultipleInclusion, lintra::kMethodPrivate)
    LINTRA_METHOD(CheckIsEditorScript, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(SetupCoroutine, "KestoEngine.dll", "KestoEngine", "SetupCoroutine", lintra::Object, 0)
    LINTRA_METHOD(InvokeMember, lintra::kMethodPublic)
    LINTRA_METHOD(InvokeStatic, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

lintra::String* StackTraceUtility::projectFolder = nullptr;

void LinkScriptHelperClasses()
{
}

void SerializeField::ctor()
{
}

void StackTraceUtility::SetProjectFolder(lintra::String* folder)
{
    projectFolder = folder;
}

lintra::String* StackTraceUtility::ExtractStackTrace()
{
    return System::StringMembers::FromUTF8(lintra::FormatFrames(lintra::CaptureFrames(0)));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(lintra::Object* exception, lintra::String*& message,
                                                           lintra::String*& stackTrace)
{
    if (exception == nullptr)
        lintra::Raise(lintra::ExceptionKind::Argument, "ExtractStringFromExceptionInternal called with null exception");
    auto* thrown = static_cast<lintra::Exception*>(exception);
    std::string text = lintra::ClassFullName(exception->klass);
    const std::string detail = System::StringMembers::ToUTF8(System::ExceptionMembers::get_Message(thrown));
    if (!detail.empty())
        text += ": " + detail;
    message = System::StringMembers::FromUTF8(text);
    stackTrace = thrown->_stackTrace;
}

lintra::String* StackTraceUtility::PostprocessStacktrace(lintra::String* oldString, bool)
{
    // The frame filtering of the managed API comes with its logging classes; the trace is
    // passed on as the runtime wrote it.
    return oldString;
}

lintra::ArrayOf<lintra::Type*>* AttributeHelperEngine::GetRequiredComponents(lintra::Type*)
{
    return nullptr;
}

lintra::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(lintra::Type*)
{
    return nullptr;
}

bool AttributeHelperEngine::CheckIsEditorScript(lintra::Type*)
{
    return false;
}

lintra::Object* SetupCoroutine::InvokeMember(lintra::Object*, lintra::String*, lintra::Object*)
{
    return nullptr;
}

lintra::Object* SetupCoroutine::InvokeStatic(lintra::Type*, lintra::String*, lintra::Object*)
{
    return nullptr;
}
} // namespace KestoEngine
