#pragma once
// The distinct curve bindings of one legacy Animation component's clips, each with a stable index
// in insertion order: rebuilding the component's bound curves starts by collecting every clip's
// curves into one set, so that two clips animating the same property share one bound curve.

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

// One binding by name. The texts are borrowed from the clips' curve records and must outlive the
// set that holds the key.
struct CurveBindingKey
{
    // Reserved by the set for its empty and deleted slots; computed hashes are never below 2.
    static constexpr uint32_t kEmptyHash = 0;
    static constexpr uint32_t kDeletedHash = 1;

    const char* path = "";
    int32_t classID = 0;
    const char* attribute = "";
    // Instance ID of the script of a script curve, 0 for none.
    int32_t script = 0;
    uint32_t hash = kEmptyHash;

    // ELF hash of the path, XOR 4, XOR the ELF hash of the attribute; results below 2 become 2.
    static void ComputeHash(CurveBindingKey& key);
};

// The ELF hash of a text, each character taken as a signed byte.
uint32_t ComputeCurveNameHash(const char* text);

struct CurveBindingKeyHash
{
    size_t operator()(const CurveBindingKey& key) const { return key.hash; }
};

struct CurveBindingKeyEqual
{
    bool operator()(const CurveBindingKey& a, const CurveBindingKey& b) const;
};

template <class T>
using CurveBindingSetAllocator = LabelledHashTableAllocator<T, kMemTempAlloc>;

class CurveBindingSet
{
public:
    static constexpr size_t kInitialRoom = 1024;

    using Map = google::dense_hash_map<CurveBindingKey, int32_t, CurveBindingKeyHash, CurveBindingKeyEqual,
                                       CurveBindingSetAllocator<std::pair<const CurveBindingKey, int32_t>>>;

    CurveBindingSet();

    // The index of an equal key already present, else the key's new index (the count before).
    int32_t Insert(const CurveBindingKey& key);
    std::optional<int32_t> Find(const CurveBindingKey& key) const;
    int32_t Count() const { return static_cast<int32_t>(m_Map.size()); }

    Map::const_iterator begin() const { return m_Map.begin(); }
    Map::const_iterator end() const { return m_Map.end(); }

private:
    Map m_Map;
};
