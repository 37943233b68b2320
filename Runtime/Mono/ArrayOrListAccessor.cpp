#include "Runtime/Mono/ArrayOrListAccessor.h"

#include <cassert>

ScriptingClass ArrayOrListAccessor::ElementClassOfField(ScriptingField field)
{
    ScriptingType type = ScriptingFieldGetType(field);
    if (ScriptingTypeGetTypeCode(type) == kScriptingTypeCodeArray)
        return ScriptingTypeGetClassOrElementClass(type);
    ScriptingField items = GetListItemsField(ScriptingTypeGetClass(type));
    return items != nullptr ? ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(items)) : nullptr;
}

ArrayOrListAccessor::ArrayOrListAccessor(const ScriptingFieldRef& ref, ScriptingField field)
{
    ScriptingType type = ScriptingFieldGetType(field);
    m_IsArray = ScriptingTypeGetTypeCode(type) == kScriptingTypeCodeArray;
    if (m_IsArray)
    {
        m_ArrayRef = ref;
        m_ArrayOffset = ScriptingFieldGetOffset(field);
        m_ElementClass = ScriptingTypeGetClassOrElementClass(type);
        return;
    }
    ScriptingField items = GetListItemsField(ScriptingTypeGetClass(type));
    assert(items != nullptr && "an accessor is built only for array and list fields");
    m_ListRef = ref;
    m_ListOffset = ScriptingFieldGetOffset(field);
    m_ArrayRef = GetFieldObjectOrCreate(field, ref, false);
    m_ArrayOffset = ScriptingFieldGetOffset(items);
    m_ElementClass = ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(items));
}

ArraySlot ArrayOrListAccessor::Get() const
{
    if (m_ArrayRef.container == nullptr)
        return ArraySlot{};
    auto array = *reinterpret_cast<ScriptingArray*>(m_ArrayRef.AddressAtOffset(m_ArrayOffset));
    if (array == nullptr)
        return ArraySlot{};
    if (m_IsArray)
        return ArraySlot{array, ScriptingArrayLength(array)};
    return ArraySlot{array, *reinterpret_cast<const int32_t*>(m_ArrayRef.AddressAtOffset(kListSizeOffset))};
}

void ArrayOrListAccessor::Set(ScriptingArray array, int32_t length) const
{
    if (m_ArrayRef.container == nullptr)
        return;
    *reinterpret_cast<ScriptingArray*>(m_ArrayRef.AddressAtOffset(m_ArrayOffset)) = array;
    if (m_IsArray)
        return;
    *reinterpret_cast<int32_t*>(m_ArrayRef.AddressAtOffset(kListSizeOffset)) = length;
    if (m_ListRef.container != nullptr)
        *reinterpret_cast<ScriptingObject*>(m_ListRef.AddressAtOffset(m_ListOffset)) =
            static_cast<ScriptingObject>(m_ArrayRef.container);
}
