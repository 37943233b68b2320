#include "Runtime/Mono/ScriptingArguments.h"

#include "Runtime/Foundation/Log/LogSink.h"

#include <cassert>
#include <cstring>

int ScriptingArguments::NextSlot(ScriptingArgumentKind kind)
{
    if (m_Count >= kMaxArguments)
    {
        // The block has room for ten; writing on would run past it. The call's argument
        // check fails from now on.
        assert(!"a managed call takes at most 10 arguments");
        m_Overflowed = true;
        ReportLogMessage("Too many arguments for a scripting invocation (at most 10); the argument was dropped.", 0, "",
                         0, kLogModeError, 0);
        return -1;
    }
    const int index = m_Count++;
    m_Kinds[index] = kind;
    m_Values[index] = 0;
    m_Pointers[index] = &m_Values[index];
    return index;
}

void ScriptingArguments::AddInline(ScriptingArgumentKind kind, int32_t bits)
{
    const int index = NextSlot(kind);
    if (index >= 0)
        m_Values[index] = bits;
}

void ScriptingArguments::AddPointer(ScriptingArgumentKind kind, void* pointer)
{
    const int index = NextSlot(kind);
    if (index >= 0)
        m_Pointers[index] = pointer;
}

void ScriptingArguments::AddBoolean(int32_t value)
{
    AddInline(ScriptingArgumentKind::Boolean, value);
}

void ScriptingArguments::AddInt(int32_t value)
{
    AddInline(ScriptingArgumentKind::Int, value);
}

void ScriptingArguments::AddFloat(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    AddInline(ScriptingArgumentKind::Float, bits);
}

void ScriptingArguments::AddString(const char* text)
{
    // No managed string is made for an argument that is refused.
    AddPointer(ScriptingArgumentKind::String, m_Count < kMaxArguments ? ScriptingStringNew(text) : nullptr);
}

void ScriptingArguments::AddObject(ScriptingObject object)
{
    AddPointer(ScriptingArgumentKind::Object, object);
}

void ScriptingArguments::AddStruct(void* data)
{
    AddPointer(ScriptingArgumentKind::Struct, data);
}

void ScriptingArguments::AddArray(ScriptingArray array)
{
    AddPointer(ScriptingArgumentKind::Array, array);
}

void ScriptingArguments::SetCount(int count)
{
    if (count >= 0 && count < m_Count)
        m_Count = count;
}
