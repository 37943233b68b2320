#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

// EqualityComparer<T>.Default as the class library defines it, for the hashed collections and
// searches: references use the object's own Equals and GetHashCode (so a translated override
// counts, and strings compare by their characters), primitives hash as their managed types do
// (0.0 and -0.0 are one key, NaN equals NaN), enums as their underlying type, and other structs
// use their own Equals/GetHashCode when they declare them, else their bytes.
namespace System::Collections::Generic
{
namespace detail
{
// Translated structs declare their members without const, so they are called on copies.
template <class T>
concept HasValueEquality = requires(T a, const T& b) {
    { a.Equals(b) } -> std::convertible_to<bool>;
    { a.GetHashCode() } -> std::convertible_to<int32_t>;
};

inline int32_t HashBytes(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}
} // namespace detail

template <class T>
struct EqualityComparer
{
    static bool Equals(const T& a, const T& b)
    {
        if constexpr (std::is_pointer_v<T>)
        {
            if (a == nullptr)
                return b == nullptr;
            return b != nullptr && (a == b || a->Equals(b));
        }
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>)
            return a == b;
        else if constexpr (detail::HasValueEquality<T>)
            return T(a).Equals(b);
        else
            return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    static int32_t GetHashCode(const T& value)
    {
        if constexpr (std::is_pointer_v<T>)
            return value == nullptr ? 0 : value->GetHashCode();
        else if constexpr (std::is_enum_v<T>)
            return EqualityComparer<std::underlying_type_t<T>>::GetHashCode(static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_same_v<T, bool>)
            return value ? 1 : 0;
        else if constexpr (std::is_same_v<T, char16_t>)
            return static_cast<int32_t>(static_cast<uint32_t>(value) | (static_cast<uint32_t>(value) << 16));
        else if constexpr (std::is_same_v<T, float>)
            return value == 0.0f ? 0 : std::bit_cast<int32_t>(value);
        else if constexpr (std::is_same_v<T, double>)
        {
            if (value == 0.0)
                return 0;
            const int64_t bits = std::bit_cast<int64_t>(value);
            return static_cast<int32_t>(bits) ^ static_cast<int32_t>(bits >> 32);
        }
        else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
            return static_cast<int32_t>(value) ^ static_cast<int32_t>(static_cast<uint64_t>(value) >> 32);
        else if constexpr (std::is_same_v<T, int8_t>)
            return static_cast<int32_t>(value) ^ (static_cast<int32_t>(value) << 8);
        else if constexpr (std::is_same_v<T, int16_t>)
            return static_cast<int32_t>(static_cast<uint16_t>(value) | (static_cast<uint32_t>(value) << 16));
        else if constexpr (std::is_integral_v<T>)
            return static_cast<int32_t>(value);
        else if constexpr (detail::HasValueEquality<T>)
            return T(value).GetHashCode();
        else
            return detail::HashBytes(&value, sizeof(T));
    }
};
} // namespace System::Collections::Generic
