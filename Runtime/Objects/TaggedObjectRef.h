#pragma once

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
