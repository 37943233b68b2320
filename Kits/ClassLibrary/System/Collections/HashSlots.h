#pragma once

#include "Kits/ClassLibrary/System/Collections/EqualityComparer.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Lintra/LintraVersionStamp.h"

#include <cstdint>

// The hashed storage that Dictionary<K,V> and HashSet<T> share, laid out in managed arrays so
// the collector sees every key: chained buckets over an entry table, as the class library's
// collections keep them. New entries take the most recently freed entry first, else the next
// unused one, so enumeration (entry order) is insertion order while nothing was removed.
namespace System::Collections::Generic
{
// The smallest table size at least `minimum` that the class library would choose (primes that
// keep the modulo spread even).
int32_t HashTableSize(int32_t minimum);

template <class K>
struct HashSlots
{
    lintra::ArrayOf<int32_t>* buckets; // per bucket: 1 + the first entry of its chain, 0 for none
    lintra::ArrayOf<int32_t>* links;   // per entry: [2i] its hash (-1 when free), [2i + 1] 1 + the next entry
    lintra::ArrayOf<K>* keys;
    int32_t count;     // entries ever taken: enumeration walks [0, count)
    int32_t freeList;  // 1 + the most recently freed entry
    int32_t freeCount;
    int32_t version;

    static int32_t HashOf(const K& key) { return EqualityComparer<K>::GetHashCode(key) & 0x7FFFFFFF; }

    int32_t Capacity() const { return keys != nullptr ? keys->Length() : 0; }
    int32_t Size() const { return count - freeCount; }
    bool IsUsed(int32_t entry) const { return links->Elements()[2 * entry] >= 0; }

    // The entry holding `key`, or -1.
    int32_t Find(const K& key) const
    {
        if (buckets == nullptr)
            return -1;
        const int32_t hash = HashOf(key);
        const int32_t* link = links->Elements();
        for (int32_t entry = buckets->Elements()[hash % buckets->Length()] - 1; entry >= 0; entry = link[2 * entry + 1] - 1)
            if (link[2 * entry] == hash && EqualityComparer<K>::Equals(keys->Elements()[entry], key))
                return entry;
        return -1;
    }

    // Takes an entry for a key known to be absent and returns it. `grow(capacity)` runs before
    // the table grows, so arrays kept beside the keys can follow.
    template <class Grow>
    int32_t Insert(const K& key, Grow&& grow)
    {
        if (buckets == nullptr)
        {
            grow(HashTableSize(0));
            Allocate(HashTableSize(0));
        }
        const int32_t hash = HashOf(key);
        int32_t entry;
        if (freeCount > 0)
        {
            entry = freeList - 1;
            freeList = links->Elements()[2 * entry + 1];
            --freeCount;
        }
        else
        {
            if (count == Capacity())
            {
                const int32_t grown = HashTableSize(count * 2);
                grow(grown);
                Resize(grown);
            }
            entry = count++;
        }
        int32_t& head = buckets->Elements()[hash % buckets->Length()];
        links->Elements()[2 * entry] = hash;
        links->Elements()[2 * entry + 1] = head;
        keys->Elements()[entry] = key;
        head = entry + 1;
        lintra::BumpVersion(version);
        return entry;
    }

    // Frees the entry holding `key` and returns it, or -1 when there is none.
    int32_t Remove(const K& key)
    {
        if (buckets == nullptr)
            return -1;
        const int32_t hash = HashOf(key);
        int32_t* link = links->Elements();
        int32_t* previous = &buckets->Elements()[hash % buckets->Length()];
        for (int32_t entry = *previous - 1; entry >= 0; entry = *previous - 1)
        {
            if (link[2 * entry] == hash && EqualityComparer<K>::Equals(keys->Elements()[entry], key))
            {
                *previous = link[2 * entry + 1];
                link[2 * entry] = -1;
                link[2 * entry + 1] = freeList;
                keys->Elements()[entry] = K{};
                freeList = entry + 1;
                ++freeCount;
                lintra::BumpVersion(version);
                return entry;
            }
            previous = &link[2 * entry + 1];
        }
        return -1;
    }

    void Clear()
    {
        if (count > 0)
        {
            for (int32_t i = 0; i < buckets->Length(); ++i)
                buckets->Elements()[i] = 0;
            for (int32_t i = 0; i < count; ++i)
            {
                keys->Elements()[i] = K{};
                links->Elements()[2 * i] = 0;
                links->Elements()[2 * i + 1] = 0;
            }
            count = 0;
            freeList = 0;
            freeCount = 0;
        }
        lintra::BumpVersion(version);
    }

    void Allocate(int32_t capacity)
    {
        buckets = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), capacity);
        links = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), capacity * 2);
        keys = lintra::NewArrayOf<K>(lintra::ClassOf<K>(), capacity);
    }

private:
    void Resize(int32_t capacity)
    {
        lintra::ArrayOf<int32_t>* oldLinks = links;
        lintra::ArrayOf<K>* oldKeys = keys;
        Allocate(capacity);
        for (int32_t entry = 0; entry < count; ++entry)
        {
            keys->Elements()[entry] = oldKeys->Elements()[entry];
            const int32_t hash = oldLinks->Elements()[2 * entry];
            links->Elements()[2 * entry] = hash;
            if (hash >= 0)
            {
                int32_t& head = buckets->Elements()[hash % capacity];
                links->Elements()[2 * entry + 1] = head;
                head = entry + 1;
            }
        }
    }
};

// Copies `count` elements of a managed array into a larger new one (parallel arrays growing
// with the keys).
template <class E>
lintra::ArrayOf<E>* GrowArray(lintra::ArrayOf<E>* array, int32_t used, int32_t capacity)
{
    lintra::ArrayOf<E>* grown = lintra::NewArrayOf<E>(lintra::ClassOf<E>(), capacity);
    for (int32_t i = 0; i < used; ++i)
        grown->Elements()[i] = array->Elements()[i];
    return grown;
}
} // namespace System::Collections::Generic
