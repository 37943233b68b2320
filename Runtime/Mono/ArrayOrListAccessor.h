#pragma once

#include "Runtime/Mono/ScriptingFieldRef.h"

#include <cstdint>

// What an element operation of script-field serialization works on: an array and the number of
// elements in use; -1 when there is no array.
struct ArraySlot
{
    ScriptingArray array = nullptr;
    int32_t length = -1;
};

// Makes a T[] field and a List<T> field look alike: an array plus a length. For a list the
// array is the list's _items and the length its _size; a null list field is worked on through a
// new list that reaches the field only when Set stores it.
class ArrayOrListAccessor
{
public:
    // The byte offset of List<T>._size in the list object.
    static constexpr int kListSizeOffset = 24;

    ArrayOrListAccessor(const ScriptingFieldRef& ref, ScriptingField field);

    ArraySlot Get() const;
    void Set(ScriptingArray array, int32_t length) const;
    ScriptingClass GetElementClass() const { return m_ElementClass; }
    bool IsArray() const { return m_IsArray; }

    // The element class of an array or list field's type, null for other fields.
    static ScriptingClass ElementClassOfField(ScriptingField field);

private:
    ScriptingFieldRef m_ArrayRef;
    int m_ArrayOffset = 0;
    ScriptingClass m_ElementClass = nullptr;
    bool m_IsArray = false;
    ScriptingFieldRef m_ListRef;
    int m_ListOffset = 0;
};
