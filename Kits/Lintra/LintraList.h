#pragma once

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Lintra/LintraVersionStamp.h"

#include <cstring>
#include <type_traits>

// System.Collections.Generic.List<T>: the backing array `_items` at 16 and the count `_size`
// at 24, as script-field serialization reads them. Each List<E> used by translated code is a
// generic instance class of "List`1" from the core library.
namespace lintra
{
// System.ArgumentOutOfRangeException when the class library is linked, else System.ArgumentException.
[[noreturn]] void RaiseArgumentOutOfRangeByName(const char* message);
void DescribeListFields(ClassBuilder& builder, const TypeRecord* itemsType, void* emptyArrayAddress);

template <class T>
struct List;
// List<T>.Sort belongs to the class library (its comparers and exceptions): these are defined in
// Kits/ClassLibrary/System/Collections/List.h, which code that sorts a list includes.
template <class T>
void SortList(List<T>* list);
template <class T, class Comparer>
void SortList(List<T>* list, Comparer comparer);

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

    // The class library's members (System.Collections.Generic.List<T>). An index outside
    // [0, Count) raises System.ArgumentOutOfRangeException.
    static List* New()
    {
        Definition();
        return static_cast<List*>(NewObject(&ClassStorage<List>()));
    }
    int32_t get_Count() const { return _size; }
    int32_t get_Capacity() const { return _items != nullptr ? static_cast<int32_t>(_items->Length()) : 0; }
    // A capacity below the count raises System.ArgumentOutOfRangeException.
    void set_Capacity(int32_t value)
    {
        if (value < _size)
            RaiseArgumentOutOfRangeByName("capacity was less than the current size.\nParameter name: value");
        if (value == get_Capacity())
            return;
        ArrayOf<T>* resized = NewArrayOf<T>(ClassOf<T>(), value);
        for (int32_t i = 0; i < _size; ++i)
            resized->Elements()[i] = _items->Elements()[i];
        _items = resized;
    }
    T get_Item(int32_t index)
    {
        CheckIndex(index, _size);
        return _items->Elements()[index];
    }
    void set_Item(int32_t index, T value)
    {
        CheckIndex(index, _size);
        _items->Elements()[index] = value;
        lintra::BumpVersion(_version);
    }
    void Add(T item) { Insert(_size, item); }
    void Insert(int32_t index, T item)
    {
        CheckIndex(index, _size + 1);
        if (_items == nullptr || _size == _items->Length())
        {
            ArrayOf<T>* grown = NewArrayOf<T>(ClassOf<T>(), _size == 0 ? DefaultCapacity : _size * 2);
            for (int32_t i = 0; i < _size; ++i)
                grown->Elements()[i] = _items->Elements()[i];
            _items = grown;
        }
        for (int32_t i = _size; i > index; --i)
            _items->Elements()[i] = _items->Elements()[i - 1];
        _items->Elements()[index] = item;
        ++_size;
        lintra::BumpVersion(_version);
    }
    void RemoveAt(int32_t index)
    {
        CheckIndex(index, _size);
        for (int32_t i = index; i + 1 < _size; ++i)
            _items->Elements()[i] = _items->Elements()[i + 1];
        _items->Elements()[--_size] = T{};
        lintra::BumpVersion(_version);
    }
    bool Remove(T item)
    {
        const int32_t index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    // Equality as the class library's default comparer: Equals for references, the bytes of values.
    int32_t IndexOf(T item)
    {
        for (int32_t i = 0; i < _size; ++i)
        {
            T& element = _items->Elements()[i];
            if constexpr (std::is_pointer_v<T>)
            {
                if (element == item || (element != nullptr && element->Equals(item)))
                    return i;
            }
            else if (std::memcmp(&element, &item, sizeof(T)) == 0)
                return i;
        }
        return -1;
    }
    bool Contains(T item) { return IndexOf(item) >= 0; }
    // By Comparer<T>.Default, or by a Comparison<T>, an IComparer<T> or a C++ callable.
    void Sort() { SortList(this); }
    template <class Comparer>
    void Sort(Comparer comparer)
    {
        SortList(this, comparer);
    }
    void Clear()
    {
        for (int32_t i = 0; i < _size; ++i)
            _items->Elements()[i] = T{};
        _size = 0;
        lintra::BumpVersion(_version);
    }

private:
    static void CheckIndex(int32_t index, int32_t limit)
    {
        if (index < 0 || index >= limit)
            RaiseArgumentOutOfRangeByName(
                "Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: index");
    }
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
