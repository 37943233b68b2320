#include "Kits/ClassLibrary/System/Diagnostics/StackTrace.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

namespace System::Diagnostics
{
// clang-format off
LINTRA_CLASS(StackFrame, lintra::kCorlibName, "System.Diagnostics", "StackFrame", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_Method, lintra::kFieldPrivate)
    LINTRA_FIELD(fileName, lintra::kFieldPrivate)
    LINTRA_FIELD(lineNumber, lintra::kFieldPrivate)
    LINTRA_METHOD(GetMethod, lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD(GetFileName, lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD(GetFileLineNumber, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(StackTrace, lintra::kCorlibName, "System.Diagnostics", "StackTrace", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(frames, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_FrameCount, lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD(GetFrame, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

Reflection::MethodBase* StackFrame::GetMethod()
{
    return Reflection::MethodBaseOf(reinterpret_cast<const lintra::MethodInfo*>(m_Method));
}

void StackTrace::ctor(int32_t skipFrames, bool fNeedFileInfo)
{
    const std::vector<lintra::ShadowFrame> captured = lintra::CaptureFrames(skipFrames);
    frames = lintra::NewArrayOf<StackFrame*>(&lintra::ClassStorage<StackFrame>(), static_cast<intptr_t>(captured.size()));
    for (size_t i = 0; i < captured.size(); ++i)
    {
        StackFrame* frame = lintra::New<StackFrame>(&lintra::ClassStorage<StackFrame>());
        frame->m_Method = reinterpret_cast<intptr_t>(captured[i].method);
        if (fNeedFileInfo && captured[i].file != nullptr)
        {
            frame->fileName = StringMembers::FromUTF8(captured[i].file);
            frame->lineNumber = captured[i].line;
        }
        frames->Elements()[i] = frame;
    }
}

StackTrace* StackTrace::New(int32_t skipFrames, bool fNeedFileInfo)
{
    StackTrace* trace = lintra::New<StackTrace>(&lintra::ClassStorage<StackTrace>());
    trace->ctor(skipFrames, fNeedFileInfo);
    return trace;
}

int32_t StackTrace::get_FrameCount()
{
    return frames != nullptr ? frames->Length() : 0;
}

StackFrame* StackTrace::GetFrame(int32_t index)
{
    return index >= 0 && index < get_FrameCount() ? frames->Elements()[index] : nullptr;
}

String* StackTrace::ToString()
{
    std::string text;
    for (int32_t i = 0; i < get_FrameCount(); ++i)
    {
        StackFrame* frame = frames->Elements()[i];
        const std::string file = StringMembers::ToUTF8(frame->fileName);
        const lintra::ShadowFrame shadow{reinterpret_cast<const lintra::MethodInfo*>(frame->m_Method),
                                         frame->fileName != nullptr ? file.c_str() : nullptr, frame->lineNumber};
        text += (i > 0 ? "\n" : "") + lintra::FormatFrame(shadow);
    }
    return StringMembers::FromUTF8(text);
}
} // namespace System::Diagnostics
