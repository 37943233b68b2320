#pragma once
// A reference inside a relocatable blob: the byte distance from the pointer's own address to
// its target (0 for null), so a blob whose pieces share one block can be copied as a whole.
// Beside it sits the address it was last set to, which only keeps the record's size: resolving
// never writes, so shared constants can be read from several threads and a resolved pointer
// stays in a register across stores elsewhere.

#include <cstdint>

namespace kinetra
{
template <class T>
class OffsetPtr
{
public:
    using element_type = T;

    OffsetPtr() = default;

    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

    T* Get() { return m_Offset == 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + m_Offset); }
    const T* Get() const
    {
        return m_Offset == 0 ? nullptr : reinterpret_cast<const T*>(reinterpret_cast<intptr_t>(this) + m_Offset);
    }
    T& operator*() { return *Get(); }
    const T& operator*() const { return *Get(); }
    T* operator->() { return Get(); }
    const T* operator->() const { return Get(); }
    T& operator[](size_t index) { return Get()[index]; }
    const T& operator[](size_t index) const { return Get()[index]; }

    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0 : reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this);
        m_Resolved = target;
    }
    void Reset() { Set(nullptr); }

private:
    int64_t m_Offset = 0;
    T* m_Resolved = nullptr;
};
static_assert(sizeof(OffsetPtr<int>) == 16);
} // namespace kinetra
