#include "Kits/Lintra/LintraStackTrace.h"

#include <cassert>
#include <cstring>

namespace lintra
{
namespace
{
struct ShadowStack
{
    ShadowFrame frames[kShadowStackCapacity];
    int32_t depth = 0; // may exceed the capacity: those frames are counted only
};

thread_local ShadowStack t_Stack;
} // namespace

FrameScope::FrameScope(const MethodInfo* method, const char* file, int32_t line)
{
    ShadowStack& stack = t_Stack;
    m_Index = stack.depth++;
    if (m_Index < kShadowStackCapacity)
        stack.frames[m_Index] = ShadowFrame{method, file, line};
}

FrameScope::~FrameScope()
{
    ShadowStack& stack = t_Stack;
    assert(stack.depth == m_Index + 1 && "shadow frames close in the order they opened");
    stack.depth = m_Index;
}

void FrameScope::SetLine(int32_t line)
{
    if (m_Index < kShadowStackCapacity)
        t_Stack.frames[m_Index].line = line;
}

int32_t ShadowStackDepth()
{
    return t_Stack.depth;
}

std::vector<ShadowFrame> CaptureFrames(int32_t skip)
{
    const ShadowStack& stack = t_Stack;
    std::vector<ShadowFrame> frames;
    const int32_t kept = std::min(stack.depth, kShadowStackCapacity);
    for (int32_t i = kept - 1 - std::max(skip, 0); i >= 0; --i)
        frames.push_back(stack.frames[i]);
    return frames;
}

std::string TypeShortName(const TypeRecord* type)
{
    if (type == nullptr)
        return "Void";
    if (type->code == TypeCode::SzArray)
        return TypeShortName(type->element) + "[]";
    const ClassInfo* klass = TypeGetClass(type);
    std::string name = klass != nullptr && klass->name != nullptr ? klass->name : "Object";
    if (type->byref)
        name += "&";
    return name;
}

std::string FormatFrame(const ShadowFrame& frame)
{
    std::string text = "  at ";
    if (frame.method == nullptr)
        return text + "<0x00000> <unknown method>";
    text += ClassFullName(frame.method->klass);
    text += '.';
    text += frame.method->name;
    text += " (";
    for (size_t i = 0; i < frame.method->parameters.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += TypeShortName(frame.method->parameters[i]);
    }
    text += ") [0x00000] in ";
    if (frame.file != nullptr)
        text += std::string(frame.file) + ":" + std::to_string(frame.line);
    else
        text += "<filename unknown>:0";
    return text;
}

std::string FormatFrames(const std::vector<ShadowFrame>& frames)
{
    std::string text;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        if (i > 0)
            text += '\n';
        text += FormatFrame(frames[i]);
    }
    return text;
}
} // namespace lintra
