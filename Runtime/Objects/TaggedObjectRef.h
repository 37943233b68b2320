#pragma once

#include <cstddef>
#include <cstdint>

// A pointer-sized reference that holds either a resolved object pointer or, with the low
// bit set, the instance ID of an object not looked up yet; it resolves itself in place on
// first use. Instance IDs are even, so the bit is free. The owner clears or replaces the
// field when the target is destroyed: a resolved pointer is never checked again.

class Object;

// On by default; off only to measure what the class check of references read from files costs.
void SetReferenceClassChecks(bool enabled);

class TaggedObjectRef
{
public:
    TaggedObjectRef() = default;
    explicit TaggedObjectRef(Object* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    // Stores (instance ID | 1); ID 0 stores no object.
    void SetInstanceID(int32_t instanceID);
    void SetObject(Object* object) { m_Word = reinterpret_cast<uintptr_t>(object); }

    // Dereferences a held ID once, keeping the result (null included) as the pointer.
    Object* Resolve();
    // Resolve for a field that declares its class: an ID read from a file may name an object of
    // any class, so the first resolution checks it (one bit of the derives-from table) and an
    // object of another class is reported and read as null. Later calls are a plain load.
    Object* ResolveAs(int32_t expectedClassID)
    {
        if ((m_Word & 1u) != 0) [[unlikely]]
            return ResolveCheckingClass(expectedClassID);
        return reinterpret_cast<Object*>(m_Word);
    }
    // Without resolving.
    int32_t GetInstanceID() const;
    bool IsResolved() const { return (m_Word & 1u) == 0; }
    bool IsNull() const { return m_Word == 0; }
    uintptr_t GetWord() const { return m_Word; }

private:
    Object* ResolveCheckingClass(int32_t expectedClassID);

    uintptr_t m_Word = 0;
};

// ResolveAs for the reference `referenceOf(entries[index])` of an array. Resolving may load and
// awaken the object, and its awakening may grow, shrink or reorder this very array (a script's
// Awake adding a component to its game object moves the list), so the reference is resolved as
// a copy and the outcome is written where an unresolved reference of that ID is now.
template <class Array, class ReferenceOf>
Object* ResolveArrayEntryAs(Array& entries, size_t index, int32_t expectedClassID, ReferenceOf referenceOf)
{
    TaggedObjectRef& reference = referenceOf(entries[index]);
    if (reference.IsResolved()) [[likely]]
        return reinterpret_cast<Object*>(reference.GetWord());
    const int32_t instanceID = reference.GetInstanceID();
    TaggedObjectRef copy = reference;
    Object* object = copy.ResolveAs(expectedClassID);
    const auto names = [&](auto& entry) {
        const TaggedObjectRef& held = referenceOf(entry);
        return !held.IsResolved() && held.GetInstanceID() == instanceID;
    };
    if (index < entries.size() && names(entries[index]))
    {
        referenceOf(entries[index]).SetObject(object);
        return object;
    }
    for (auto& entry : entries)
    {
        if (names(entry))
            referenceOf(entry).SetObject(object);
    }
    return object;
}
