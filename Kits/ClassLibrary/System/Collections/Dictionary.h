#pragma once

#include "Kits/ClassLibrary/System/Collections/GenericInstance.h"
#include "Kits/ClassLibrary/System/Collections/HashSlots.h"
#include "Kits/Lintra/LintraCast.h"

#include <cstddef>
#include <type_traits>

// System.Collections.Generic.Dictionary<TKey,TValue>: keys hashed and compared by
// EqualityComparer<TKey>.Default, enumerated (pairs, Keys, Values) in entry order, which is the
// order of insertion while nothing was removed; a removed entry is reused by the next insertion.
// Translated code enumerates with a range for; changing the dictionary meanwhile raises
// System.InvalidOperationException at the next step, as the class library's enumerator does.
namespace System::Collections::Generic
{
template <class K, class V>
struct KeyValuePair
{
    K key;
    V value;
    K get_Key() const { return key; }
    V get_Value() const { return value; }
};

[[noreturn]] void RaiseCollectionModified();
[[noreturn]] void RaiseKeyNotFound();
[[noreturn]] void RaiseDuplicateKey();
// CopyTo's checks of the destination: null, index outside [0, Length], too little room.
void CheckCopyDestination(const lintra::Array* array, int32_t index, int32_t count);

template <class K, class V>
struct Dictionary : Object
{
    LINTRA_OBJECT(Dictionary, Object)
    HashSlots<K> _slots;
    lintra::ArrayOf<V>* _values;
    // Where the fields sit (the header, then the slots, then the values).
    static constexpr size_t kSlotsOffset = sizeof(Object);
    static constexpr size_t kValuesOffset = sizeof(Object) + sizeof(HashSlots<K>);

    // capacity < 0 raises System.ArgumentOutOfRangeException.
    static Dictionary* New(int32_t capacity = 0)
    {
        Definition();
        if (capacity < 0)
            RaiseArgumentOutOfRange("capacity", "Non-negative number required.");
        Dictionary* made = lintra::New<Dictionary>(&lintra::ClassStorage<Dictionary>());
        if (capacity > 0)
        {
            made->_slots.Allocate(HashTableSize(capacity));
            made->_values = lintra::NewArrayOf<V>(lintra::ClassOf<V>(), made->_slots.Capacity());
        }
        return made;
    }

    int32_t get_Count() const { return _slots.Size(); }

    // A missing key raises System.Collections.Generic.KeyNotFoundException; a null key
    // System.ArgumentNullException.
    V get_Item(K key)
    {
        const int32_t entry = _slots.Find(CheckKey(key));
        if (entry < 0)
            RaiseKeyNotFound();
        return _values->Elements()[entry];
    }
    // Adds the key, or replaces the value of the key already there.
    void set_Item(K key, V value)
    {
        const int32_t entry = _slots.Find(CheckKey(key));
        if (entry >= 0)
        {
            _values->Elements()[entry] = value;
            ++_slots.version;
            return;
        }
        Insert(key, value);
    }
    // A key already there raises System.ArgumentException.
    void Add(K key, V value)
    {
        if (_slots.Find(CheckKey(key)) >= 0)
            RaiseDuplicateKey();
        Insert(key, value);
    }
    bool Remove(K key)
    {
        const int32_t entry = _slots.Remove(CheckKey(key));
        if (entry < 0)
            return false;
        _values->Elements()[entry] = V{};
        return true;
    }
    bool ContainsKey(K key) { return _slots.Find(CheckKey(key)) >= 0; }
    bool ContainsValue(V value)
    {
        for (int32_t entry = 0; entry < _slots.count; ++entry)
            if (_slots.IsUsed(entry) && EqualityComparer<V>::Equals(_values->Elements()[entry], value))
                return true;
        return false;
    }
    // The value of `key` into `value` (default when missing).
    bool TryGetValue(K key, V& value)
    {
        const int32_t entry = _slots.Find(CheckKey(key));
        value = entry >= 0 ? _values->Elements()[entry] : V{};
        return entry >= 0;
    }
    void Clear()
    {
        for (int32_t entry = 0; entry < _slots.count; ++entry)
            _values->Elements()[entry] = V{};
        _slots.Clear();
    }

    // Walks the used entries in order; a change to the dictionary since the walk began raises
    // System.InvalidOperationException when the walk moves on.
    template <class Projection>
    class Iterator
    {
    public:
        Iterator(Dictionary* dictionary, int32_t entry)
            : m_Dictionary(dictionary), m_Entry(entry), m_Version(dictionary->_slots.version)
        {
            SkipFree();
        }
        auto operator*() const { return Projection::Of(m_Dictionary, m_Entry); }
        Iterator& operator++()
        {
            if (m_Version != m_Dictionary->_slots.version)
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
            while (m_Entry < m_Dictionary->_slots.count && !m_Dictionary->_slots.IsUsed(m_Entry))
                ++m_Entry;
        }
        Dictionary* m_Dictionary;
        int32_t m_Entry;
        int32_t m_Version;
    };
    struct PairOf
    {
        static KeyValuePair<K, V> Of(Dictionary* d, int32_t e) { return {d->_slots.keys->Elements()[e], d->_values->Elements()[e]}; }
    };
    struct KeyOf
    {
        static K Of(Dictionary* d, int32_t e) { return d->_slots.keys->Elements()[e]; }
    };
    struct ValueOf
    {
        static V Of(Dictionary* d, int32_t e) { return d->_values->Elements()[e]; }
    };

    // Dictionary.KeyCollection and ValueCollection: live views in entry order.
    template <class Projection, class E>
    struct Collection
    {
        Dictionary* dictionary;
        int32_t get_Count() const { return dictionary->get_Count(); }
        Iterator<Projection> begin() const { return Iterator<Projection>(dictionary, 0); }
        Iterator<Projection> end() const { return Iterator<Projection>(dictionary, dictionary->_slots.count); }
        void CopyTo(lintra::ArrayOf<E>* array, int32_t index) const
        {
            CheckCopyDestination(array, index, get_Count());
            for (E element : *this)
                array->Elements()[index++] = element;
        }
    };
    using KeyCollection = Collection<KeyOf, K>;
    using ValueCollection = Collection<ValueOf, V>;

    KeyCollection get_Keys() { return KeyCollection{this}; }
    ValueCollection get_Values() { return ValueCollection{this}; }
    Iterator<PairOf> begin() { return Iterator<PairOf>(this, 0); }
    Iterator<PairOf> end() { return Iterator<PairOf>(this, _slots.count); }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition =
            DefineGenericInstance<Dictionary>("System.Collections.Generic", "Dictionary`2", [](lintra::ClassBuilder& builder) {
                constexpr size_t slots = kSlotsOffset;
                builder.Field("buckets", slots + offsetof(HashSlots<K>, buckets), lintra::TypeOf<lintra::ArrayOf<int32_t>*>(), lintra::kFieldPrivate);
                builder.Field("links", slots + offsetof(HashSlots<K>, links), lintra::TypeOf<lintra::ArrayOf<int32_t>*>(), lintra::kFieldPrivate);
                builder.Field("keys", slots + offsetof(HashSlots<K>, keys), lintra::TypeOf<lintra::ArrayOf<K>*>(), lintra::kFieldPrivate);
                builder.Field("count", slots + offsetof(HashSlots<K>, count), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("freeList", slots + offsetof(HashSlots<K>, freeList), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("freeCount", slots + offsetof(HashSlots<K>, freeCount), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("version", slots + offsetof(HashSlots<K>, version), lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("values", kValuesOffset, lintra::TypeOf<lintra::ArrayOf<V>*>(), lintra::kFieldPrivate);
                builder.Class().genericArguments = {lintra::TypeOf<K>(), lintra::TypeOf<V>()};
            });
        return definition;
    }

private:
    static const K& CheckKey(const K& key)
    {
        if constexpr (std::is_pointer_v<K>)
            if (key == nullptr)
                RaiseArgumentNull("key");
        return key;
    }
    void Insert(const K& key, const V& value)
    {
        const int32_t used = _slots.count;
        const int32_t entry = _slots.Insert(key, [&](int32_t capacity) {
            _values = _values == nullptr ? lintra::NewArrayOf<V>(lintra::ClassOf<V>(), capacity) : GrowArray(_values, used, capacity);
        });
        _values->Elements()[entry] = value;
    }
};
} // namespace System::Collections::Generic
