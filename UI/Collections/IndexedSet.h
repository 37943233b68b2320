#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/ClassLibrary/System/Collections/List.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraList.h"
#include "UI/Collections/UIGenericInstance.h"

#include <cstddef>

// A list with O(1) membership and removal: the dictionary maps each element to its index in
// the list. Removal moves the last element into the hole, so the set keeps no order; it is
// walked by index, never by enumerator.
namespace KestoEngine::UI::Collections
{
template <class T>
struct IndexedSet : lintra::Object
{
    LINTRA_OBJECT(IndexedSet, lintra::Object)

    lintra::List<T>* m_List;
    System::Collections::Generic::Dictionary<T, int32_t>* m_Dictionary;

    void ctor()
    {
        m_List = lintra::List<T>::New();
        m_Dictionary = System::Collections::Generic::Dictionary<T, int32_t>::New();
    }

    static IndexedSet* New()
    {
        Definition();
        auto* set = lintra::New<IndexedSet>(&lintra::ClassStorage<IndexedSet>());
        set->ctor();
        return set;
    }

    void Add(T item)
    {
        if (m_Dictionary->ContainsKey(item))
            return;
        m_List->Add(item);
        m_Dictionary->set_Item(item, m_List->get_Count() - 1);
    }

    bool Remove(T item)
    {
        int32_t index = -1;
        if (!m_Dictionary->TryGetValue(item, index))
            return false;
        RemoveAt(index);
        return true;
    }

    void Clear()
    {
        m_List->Clear();
        m_Dictionary->Clear();
    }

    bool Contains(T item) { return m_Dictionary->ContainsKey(item); }

    void CopyTo(lintra::ArrayOf<T>* array, int32_t arrayIndex)
    {
        const int32_t count = m_List->get_Count();
        if (lintra::NotNull(array)->Length() - arrayIndex < count || arrayIndex < 0)
            lintra::RaiseNew<lintra::ArgumentException>("Destination array was not long enough.");
        for (int32_t i = 0; i < count; ++i)
            array->Elements()[arrayIndex + i] = m_List->get_Item(i);
    }

    int32_t get_Count() { return m_List->get_Count(); }
    bool get_IsReadOnly() { return false; }

    int32_t IndexOf(T item)
    {
        int32_t index = -1;
        return m_Dictionary->TryGetValue(item, index) ? index : -1;
    }

    [[noreturn]] void Insert(int32_t, T)
    {
        lintra::RaiseNew<System::NotSupportedException>(
            "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }

    // The set is walked by index; an enumerator would hide the moves of RemoveAt.
    [[noreturn]] lintra::Object* GetEnumerator() { lintra::RaiseNew<System::NotImplementedException>("The method or operation is not implemented."); }

    void RemoveAt(int32_t index)
    {
        T item = m_List->get_Item(index);
        m_Dictionary->Remove(item);
        const int32_t last = m_List->get_Count() - 1;
        if (index != last)
        {
            T moved = m_List->get_Item(last);
            m_List->set_Item(index, moved);
            m_Dictionary->set_Item(moved, index);
        }
        m_List->RemoveAt(last);
    }

    T get_Item(int32_t index) { return m_List->get_Item(index); }

    void set_Item(int32_t index, T value)
    {
        m_Dictionary->Remove(m_List->get_Item(index));
        m_List->set_Item(index, value);
        m_Dictionary->set_Item(value, index);
    }

    // `match` is any callable bool(T): a Predicate<T> or a translated lambda.
    template <class Match>
    void RemoveAll(Match match)
    {
        int32_t i = 0;
        while (i < m_List->get_Count())
        {
            T item = m_List->get_Item(i);
            if (match(item))
                Remove(item);
            else
                ++i;
        }
    }

    // Sorts the list, then rewrites every element's index.
    template <class Comparison>
    void Sort(Comparison sortLayoutFunction)
    {
        m_List->Sort(sortLayoutFunction);
        for (int32_t i = 0; i < m_List->get_Count(); ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }

    static const lintra::ClassDefinition& Definition()
    {
        lintra::List<T>::Definition();
        System::Collections::Generic::Dictionary<T, int32_t>::Definition();
        static const lintra::ClassDefinition& definition = DefineUIGenericInstance<IndexedSet>(
            "KestoEngine.UI.Collections", "IndexedSet`1", lintra::kClassPublic, [](lintra::ClassBuilder& def) {
                using Self = IndexedSet;
                _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
                LINTRA_FIELD(m_List, lintra::kFieldPrivate)
                LINTRA_FIELD(m_Dictionary, lintra::kFieldPrivate)
                _Pragma("GCC diagnostic pop")
                LINTRA_CTOR(ctor)
                LINTRA_METHOD(Add, lintra::kMethodPublic)
                LINTRA_METHOD(Remove, lintra::kMethodPublic)
                LINTRA_METHOD(Clear, lintra::kMethodPublic)
                LINTRA_METHOD(Contains, lintra::kMethodPublic)
                LINTRA_METHOD(get_Count, lintra::kMethodPublic)
                LINTRA_METHOD(get_IsReadOnly, lintra::kMethodPublic)
                LINTRA_METHOD(IndexOf, lintra::kMethodPublic)
                LINTRA_METHOD(Insert, lintra::kMethodPublic)
                LINTRA_METHOD(GetEnumerator, lintra::kMethodPublic)
                LINTRA_METHOD(RemoveAt, lintra::kMethodPublic)
                LINTRA_METHOD(get_Item, lintra::kMethodPublic)
                LINTRA_METHOD(set_Item, lintra::kMethodPublic)
                def.Class().genericArguments = {lintra::TypeOf<T>()};
            });
        return definition;
    }
};
} // namespace KestoEngine::UI::Collections
