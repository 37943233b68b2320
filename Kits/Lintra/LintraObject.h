#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The managed heap's object shapes. Every managed object starts with a 16-byte header: the
// C++ vtable pointer at 0 and the managed class at 8; field offsets in the metadata count
// that header. Objects live on the collector's heap and are never destroyed by C++: no
// translated class may have a destructor with effects (use Finalize).
namespace lintra
{
struct ClassInfo;
struct String;
struct Type;

// Tag of the constructor that builds only the vtable pointer over memory that comes zeroed
// from the collector; the managed ".ctor" is a separate, registered method.
struct RawInit
{
};

struct Object
{
    explicit Object(RawInit) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // System.Object.Finalize: runs on the main thread when the runtime's pending finalizers
    // are run, for classes that override it.
    virtual void Finalize() {}

    // System.Object's virtuals. ToString: the class's full name, or a boxed primitive's value
    // in its invariant text. Equals: identity, or for boxed values the same class and bytes.
    // GetHashCode: stable for the object's life (objects never move), the value for Int32.
    virtual String* ToString();
    virtual bool Equals(Object* other);
    virtual int32_t GetHashCode();

    // The System.Type object of the run-time class.
    Type* GetType();

    ClassInfo* klass;
};
static_assert(sizeof(Object) == 16, "the managed object header is 16 bytes");

// System.String: a 32-bit length at 16, then that many UTF-16 units (and a terminating
// zero unit that is not counted).
struct String : Object
{
    explicit String(RawInit raw) : Object(raw) {}

    int32_t length;

    String* ToString() override { return this; }
    bool Equals(Object* other) override; // ordinal
    int32_t GetHashCode() override;

    char16_t* Chars() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + kCharsOffset); }
    const char16_t* Chars() const
    {
        return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) + kCharsOffset);
    }

    static constexpr size_t kCharsOffset = 20;
};

// A one-dimensional array: a 32-byte header (bounds, always null here, and the length),
// then the elements.
struct Array : Object
{
    explicit Array(RawInit raw) : Object(raw) {}

    void* bounds;
    uintptr_t max_length;

    int32_t Length() const { return static_cast<int32_t>(max_length); }
    char* Data() { return reinterpret_cast<char*>(this) + kDataOffset; }
    const char* Data() const { return reinterpret_cast<const char*>(this) + kDataOffset; }

    static constexpr size_t kDataOffset = 32;
};
static_assert(sizeof(Array) == Array::kDataOffset, "array elements start 32 bytes after the array");

template <class T>
struct ArrayOf;

namespace detail
{
// The C++ base a translated class names in LINTRA_OBJECT (lintra::Object for classes declared
// without it, such as String and Type).
template <class T, class = void>
struct ManagedBase
{
    using type = Object;
};
template <class T>
struct ManagedBase<T, std::void_t<typename T::LintraCppBase>>
{
    using type = std::conditional_t<std::is_base_of_v<typename T::LintraCppBase, T> &&
                                        !std::is_same_v<typename T::LintraCppBase, T>,
                                    typename T::LintraCppBase, Object>;
};

// Arrays of references are covariant, as the managed ones are: ArrayOf<Derived*> derives from
// ArrayOf<Base*> and so on up to ArrayOf<Object*>, so an array built for its element class is
// a real object of every view translated code may take of it. Other arrays derive from Array.
template <class E>
struct ArrayParent
{
    using type = Array;
};
template <class T>
    requires(std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>)
struct ArrayParent<T*>
{
    using type = ArrayOf<typename ManagedBase<T>::type*>;
};
} // namespace detail

// The typed view of an array of T that translated code uses (T[]). The runtime builds every
// array as the ArrayOf of its element class (or of the nearest base class that translated code
// names), so the view is the object's own type or one of its bases.
template <class T>
struct ArrayOf : detail::ArrayParent<T>::type
{
    explicit ArrayOf(RawInit raw) : detail::ArrayParent<T>::type(raw) {}

    using ElementType = T;
    T* Elements() { return reinterpret_cast<T*>(this->Data()); }
    const T* Elements() const { return reinterpret_cast<const T*>(this->Data()); }
    // Bounds-checked access: System.IndexOutOfRangeException outside [0, Length).
    T& At(int32_t index);
};

void RaiseIndexOutOfRange();

template <class T>
T& ArrayOf<T>::At(int32_t index)
{
    if (index < 0 || index >= this->Length())
        RaiseIndexOutOfRange();
    return Elements()[index];
}
} // namespace lintra
