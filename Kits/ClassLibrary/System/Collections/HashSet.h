#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"

// System.Collections.Generic.HashSet<T>: items hashed and compared by EqualityComparer<T>.Default
// (null is an item like any other), enumerated in entry order as Dictionary's keys are.
namespace System::Collections::Generic
{
template <class T>
struct HashSet : Object
{
    LINTRA_OBJECT(HashSet, Object)
    HashSlots<T> _slots;

    static HashSet* New()
    {
        Definition();
        return lintra::New<HashSet>(&lintra::ClassStorage<HashSet>());
    }

    int32_t get_Count() const { return _slots.Size(); }
    // False when the item was already there.
    bool Add(T item)
    {
        if (_slots.Find(item) >= 0)
            return false;
        _slots.Insert(item, [](int32_t) {});
        return true;
    }
    bool Remove(T item) { return _slots.Remove(item) >= 0; }
    bool Contains(T item) const { return _slots.Find(item) >= 0; }
    void Clear() { _slots.Clear(); }
    void CopyTo(lintra::ArrayOf<T>* array, int32_t index = 0)
    {
        CheckCopyDestination(array, index, get_Count());
        for (T item : *this)
            array->Elements()[index++] = item;
    }

    class Iterator
    {
    public:
        Iterator(HashSet* set, int32_t entry) : m_Set(set), m_Entry(entry), m_Version(set->_slots.version) { SkipFree(); }
        T operator*() const { return m_Set->_slots.keys->Elements()[m_Entry]; }
        Iterator& operator++()
        {
            if (m_Version != m_Set->_slots.version)
                RaiseCollectionModified();
            ++m_Entry;
            SkipFree();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Entry != other.m_Entry; }
        bool operator==(const Iterator& other) const { return m_Entry == other.m_Entry; }

    private:
        void SkipFree()
        {
            while (m_Entry < m_Set->_slots.count && !m_Set->_slots.IsUsed(m_Entry))
                ++m_Entry;
        }
        HashSet* m_Set;
        int32_t m_Entry;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, _slots.count); }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition =
            DefineGenericInstance<HashSet>("System.Collections.Generic", "HashSet`1", [](lintra::ClassBuilder& builder) {
                constexpr size_t slots = sizeof(Object);
                builder.Field("buckets", slots + offsetof(HashSlots<T>, buckets), lintra::TypeOf<lintra::ArrayOf<int32_t>*>(), lintra::kFieldPrivate);
                builder.Field("links", slots + offsetof(HashSlots<T>, links), lintra::TypeOf<lintra::ArrayOf<int32_t>*>(), lintra::kFieldPrivate);
                builder.Field("slots", slots + offsetof(HashSlots<T>, keys), lintra::TypeOf<lintra::ArrayOf<T>*>(), lintra::kFieldPrivate);
                builder.Field("count", slots + offsetof(HashSlots<T>, count), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("freeList", slots + offsetof(HashSlots<T>, freeList), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("freeCount", slots + offsetof(HashSlots<T>, freeCount), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("version", slots + offsetof(HashSlots<T>, version), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Class().genericArguments = {lintra::TypeOf<T>()};
            });
        return definition;
    }
};
} // namespace System::Collections::Generic
