#pragma once

#include "Kits/Lintra/LintraRegistration.h"

// System.Collections.Generic.List<T>: the backing array `_items` at 16 and the count `_size`
// at 24, as script-field serialization reads them. Each List<E> used by translated code is a
// generic instance class of "List`1" from the core library.
namespace lintra
{
void DescribeListFields(ClassBuilder& builder, const TypeRecord* itemsType, void* emptyArrayAddress);

template <class T>
struct List : Object
{
    explicit List(RawInit raw) : Object(raw) {}

    static constexpr int32_t DefaultCapacity = 4;
    ArrayOf<T>* _items;
    int32_t _size;
    int32_t _version;
    static ArrayOf<T>* EmptyArray;

    static const ClassDefinition& Definition();
};

template <class T>
ArrayOf<T>* List<T>::EmptyArray = nullptr;

template <class T>
const ClassDefinition& List<T>::Definition()
{
    static const ClassDefinition& definition =
        DefineClass<List<T>, Object>("mscorlib.dll", "System.Collections.Generic", "List`1", kClassPublic | kClassSerializable,
                                     [](ClassBuilder& builder) {
                                         DescribeListFields(builder, TypeOf<ArrayOf<T>*>(), &List<T>::EmptyArray);
                                     });
    return definition;
}

static_assert(sizeof(Object) + 8 == 24, "List<T>._size sits at 24");
} // namespace lintra
