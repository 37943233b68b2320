#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "Kits/Lintra/LintraStackTrace.h"

#include "Kits/ClassLibrary/System/Diagnostics/StackTrace.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraException.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(StackTraceUtility, "KestoEngine.dll", "KestoEngine", "StackTraceUtility", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(projectFolder, lintra::kFieldPrivate)
    LINTRA_METHOD(SetProjectFolder, lintra::kMethodPrivate)
    LINTRA_METHOD(ExtractStackTrace, lintra::kMethodPublic)
    LINTRA_METHOD(ExtractFormattedStackTrace, lintra::kMethodPrivate)
    LINTRA_METHOD(IsSystemStacktraceType, lintra::kMethodPrivate)
    LINTRA_METHOD(ExtractStringFromException, lintra::kMethodPublic)
    LINTRA_METHOD(ExtractStringFromExceptionInternal, lintra::kMethodPrivate)
    LINTRA_METHOD(PostprocessStacktrace, lintra::kMethodPrivate)
    LINTRA_CCTOR(StaticConstructor)
LINTRA_END()
// clang-format on

lintra::String* StackTraceUtility::projectFolder = nullptr;

namespace
{
using System::StringMembers::FromUTF8;
using System::StringMembers::ToUTF8;

std::string ProjectFolder()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<StackTraceUtility>());
    return StackTraceUtility::projectFolder != nullptr ? ToUTF8(StackTraceUtility::projectFolder) : std::string();
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Trim(std::string_view text)
{
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start))
    {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool IsSystemFrameText(std::string_view name)
{
    static constexpr std::array<std::string_view, 6> kPrefixes = {
        "KestoEditor.", "KestoEngine.", "System.", "KestoScript.Lang.", "Boo.Lang.", "KestoEngine.SetupCoroutine"};
    for (std::string_view prefix : kPrefixes)
    {
        if (StartsWith(name, prefix))
            return true;
    }
    return false;
}

std::string TypeName(System::Exception* exception)
{
    return exception->klass->name;
}
} // namespace

void LinkStackTraceUtilityClasses()
{
}

void StackTraceUtility::StaticConstructor()
{
    projectFolder = FromUTF8("");
}

void StackTraceUtility::SetProjectFolder(lintra::String* folder)
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<StackTraceUtility>());
    projectFolder = folder;
}

lintra::String* StackTraceUtility::ExtractStackTrace()
{
    // The trace skips one frame, this method's own: it must be on the stack to be skipped.
    LINTRA_FRAME(&StackTraceUtility::ExtractStackTrace);
    return ExtractFormattedStackTrace(System::Diagnostics::StackTrace::New(1, true));
}

lintra::String* StackTraceUtility::ExtractFormattedStackTrace(System::Diagnostics::StackTrace* stackTrace)
{
    namespace TypeMembers = System::TypeMembers;
    lintra::NotNull(stackTrace);
    const std::string folder = ProjectFolder();
    std::string text;
    text.reserve(255);
    for (int32_t i = 0; i < stackTrace->get_FrameCount(); ++i)
    {
        System::Diagnostics::StackFrame* frame = stackTrace->GetFrame(i);
        System::Reflection::MethodBase* method = frame != nullptr ? frame->GetMethod() : nullptr;
        if (method == nullptr)
            continue;
        lintra::Type* type = method->get_DeclaringType();
        if (type == nullptr)
            continue;
        const std::string ns = ToUTF8(TypeMembers::get_Namespace(type));
        const std::string typeName = ToUTF8(TypeMembers::get_Name(type));
        if (!ns.empty())
            text += ns + ".";
        text += typeName + ":" + ToUTF8(method->get_Name()) + "(";
        lintra::ArrayOf<System::Reflection::ParameterInfo*>* parameters = method->GetParameters();
        for (int32_t p = 0; parameters != nullptr && p < parameters->Length(); ++p)
        {
            if (p > 0)
                text += ", ";
            text += ToUTF8(TypeMembers::get_Name(parameters->Elements()[p]->get_ParameterType()));
        }
        text += ")";
        lintra::String* file = frame->GetFileName();
        if (file != nullptr && !(typeName == "Debug" && ns == "KestoEngine"))
        {
            std::string path = ToUTF8(file);
            if (!folder.empty() && StartsWith(path, folder))
                path.erase(0, folder.size());
            text += " (at " + path + ":" + std::to_string(frame->GetFileLineNumber()) + ")";
        }
        text += "\n";
    }
    return FromUTF8(text);
}

bool StackTraceUtility::IsSystemStacktraceType(lintra::Object* name)
{
    return IsSystemFrameText(ToUTF8(lintra::NotNull(lintra::Cast<lintra::String>(name))));
}

lintra::String* StackTraceUtility::ExtractStringFromException(lintra::Object* exception)
{
    lintra::String* message = FromUTF8("");
    lintra::String* stackTrace = FromUTF8("");
    ExtractStringFromExceptionInternal(exception, message, stackTrace);
    return FromUTF8(ToUTF8(message) + "\n" + ToUTF8(stackTrace));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(lintra::Object* exceptiono, lintra::String*& message,
                                                           lintra::String*& stackTrace)
{
    namespace ExceptionMembers = System::ExceptionMembers;
    if (exceptiono == nullptr)
        lintra::Raise(lintra::ExceptionKind::Argument, "ExtractStringFromExceptionInternal called with null exception");
    auto* exception = lintra::As<System::Exception>(exceptiono);
    if (exception == nullptr)
        lintra::Raise(lintra::ExceptionKind::Argument,
                      "ExtractStringFromExceptionInternal called with an exceptoin that was not of type "
                      "System.Exception");
    lintra::String* ownTrace = ExceptionMembers::get_StackTrace(exception);
    std::string buffer;
    buffer.reserve(ownTrace == nullptr ? 512 : 2 * static_cast<size_t>(ownTrace->length));
    std::string lastMessage;
    std::string accumulated;
    for (System::Exception* e = exception; e != nullptr; e = ExceptionMembers::get_InnerException(e))
    {
        lintra::String* trace = ExceptionMembers::get_StackTrace(e);
        const std::string frames = trace != nullptr ? ToUTF8(trace) : std::string();
        const std::string s = accumulated.empty() ? frames : frames + "\n" + accumulated;
        std::string m = TypeName(e);
        lintra::String* own = ExceptionMembers::get_Message(e);
        const std::string text = own != nullptr ? ToUTF8(own) : std::string();
        if (!Trim(text).empty())
            m += ": " + text;
        lastMessage = m;
        accumulated = ExceptionMembers::get_InnerException(e) != nullptr ? "Rethrow as " + m + "\n" + s : s;
    }
    buffer += accumulated + "\n";
    buffer += ToUTF8(ExtractFormattedStackTrace(System::Diagnostics::StackTrace::New(1, true)));
    message = FromUTF8(lastMessage);
    stackTrace = FromUTF8(buffer);
}

lintra::String* StackTraceUtility::PostprocessStacktrace(lintra::String* oldString, bool stripEngineInternalInformation)
{
    if (oldString == nullptr)
        return FromUTF8("");
    const bool strip = stripEngineInternalInformation;
    const std::string folder = ProjectFolder();
    const std::string old = ToUTF8(oldString);
    std::vector<std::string> lines = SplitLines(old);
    for (std::string& line : lines)
        line = Trim(line);
    std::string buffer;
    buffer.reserve(old.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string line = lines[i];
        if (line.empty() || line[0] == '\n')
            continue;
        if (StartsWith(line, "in (unmanaged)"))
            continue;
        if (strip && StartsWith(line, "KestoEditor.EditorGUIUtility:RenderGameViewCameras"))
            break;
        if (strip && i < lines.size() - 1 && IsSystemFrameText(line))
        {
            if (IsSystemFrameText(lines[i + 1]))
                continue;
            const size_t at = line.find(" (at");
            if (at != std::string::npos)
                line.erase(at);
        }
        if (Contains(line, "(wrapper managed-to-native)") || Contains(line, "(wrapper delegate-invoke)") ||
            Contains(line, "at <0x00000> <unknown method>"))
            continue;
        if (strip && StartsWith(line, "[") && line.back() == ']')
            continue;
        if (StartsWith(line, "at "))
            line.erase(0, 3);
        const size_t offset = line.find("[0x");
        if (offset != std::string::npos)
        {
            const size_t close = line.find(']', offset);
            if (close != std::string::npos)
                line.erase(offset, close - offset + 1);
        }
        ReplaceAll(line, "  in <filename unknown>:0", "");
        // The class library's replacement refuses an empty text to replace; the engine sets
        // the folder before its first call.
        if (folder.empty())
            lintra::Raise(lintra::ExceptionKind::Argument, "oldValue is the empty string.");
        ReplaceAll(line, folder, "");
        ReplaceAll(line, "\\", "/");
        const size_t in = line.rfind("  in ");
        if (in != std::string::npos)
        {
            line.replace(in, 5, " (at ");
            line += ")";
        }
        buffer += line + "\n";
    }
    return FromUTF8(buffer);
}
} // namespace KestoEngine
