#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

enum class ScriptingArgumentKind : int32_t
{
    Boolean = 0,
    Int = 1,
    Float = 2,
    String = 3,
    Object = 4,
    Struct = 5,
    Array = 6,
};

// The arguments of one managed call, in the form the runtime's invokers take: one pointer per
// argument, pointing at the inline value for booleans, integers and floats, being the
// reference or data pointer itself for the other kinds. The pointers point into the block, so
// it is neither copied nor moved.
class ScriptingArguments
{
public:
    static constexpr int kMaxArguments = 10;

    ScriptingArguments() = default;
    ScriptingArguments(const ScriptingArguments&) = delete;
    ScriptingArguments& operator=(const ScriptingArguments&) = delete;

    // Callers pass 0 or 1; the value is stored unchanged.
    void AddBoolean(int32_t value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new managed string made from the UTF-8 text.
    void AddString(const char* text);
    void AddObject(ScriptingObject object);
    // The data must stay valid until the call returns.
    void AddStruct(void* data);
    void AddArray(ScriptingArray array);

    int GetCount() const { return m_Count; }
    // Lowers the count (never raises it).
    void SetCount(int count);
    ScriptingArgumentKind GetKind(int index) const { return m_Kinds[index]; }
    // True once an argument beyond the tenth was refused: the block no longer fits any call.
    bool Overflowed() const { return m_Overflowed; }
    void** GetArgumentPointers() { return m_Pointers; }

private:
    // The index of the next argument, or -1 (with an error) when the block is full.
    int NextSlot(ScriptingArgumentKind kind);
    void AddInline(ScriptingArgumentKind kind, int32_t bits);
    void AddPointer(ScriptingArgumentKind kind, void* pointer);

    ScriptingArgumentKind m_Kinds[kMaxArguments] = {};
    int32_t m_Values[kMaxArguments] = {};
    void* m_Pointers[kMaxArguments] = {};
    int32_t m_Count = 0;
    bool m_Overflowed = false;
};
