#pragma once

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

#include <bit>
#include <cstdint>
#include <initializer_list>

// What the vector-like value types share: their thresholds, the per-component float equality
// and hash of the class library, and the formatting of their
// texts. Everything here is computed in single precision, as the managed layer does.
namespace KestoEngine
{
// Shortest length that still has a direction (the single-precision value of 1e-5).
inline constexpr float kNormalizeThreshold = 1e-5f;
// The threshold multiplied by itself in single precision: 9.99999944e-11.
inline constexpr float kEqualityThreshold = kNormalizeThreshold * kNormalizeThreshold;
// Two rotations are the same when the dot product of their quaternions exceeds this.
inline constexpr float kQuaternionEqualityThreshold = 0.999999f;
inline constexpr float kDegreesPerRadian = 57.29578f;
inline constexpr float kRadiansPerDegree = 0.017453292f;
// The least positive normal single-precision value.
inline constexpr float kSmallestNormalFloat = 1.17549435e-38f;

// Float equality of the class library: two NaNs are equal, +0 and -0 are equal.
inline bool FloatEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}

// The class library's float hash: the bit pattern read as a signed integer.
inline int32_t FloatHash(float value)
{
    return std::bit_cast<int32_t>(value);
}

// h(a) ^ h(b) << 2 ^ h(c) >> 2 ^ h(d) >> 1, the shifts of a signed integer (arithmetic right).
inline int32_t CombineHash(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return a ^ (b << 2) ^ (c >> 2) ^ (d >> 1);
}

// The value inside `other` when it is a boxed T (what Equals(object) compares with); false for
// null and for boxes of other types.
template <class T>
bool TryUnbox(const lintra::Object* other, T& value)
{
    if (other == nullptr || other->klass != lintra::ClassOf<T>())
        return false;
    value = lintra::Unbox<T>(other);
    return true;
}

[[noreturn]] void RaiseIndexOutOfRange(const char* message);

// The composite format of `format` with the values boxed as System.Single, in order.
lintra::String* FormatFloats(const char* format, std::initializer_list<float> values);
// The same with texts as the arguments.
lintra::String* FormatTexts(const char* format, std::initializer_list<lintra::String*> texts);
// One float through the runtime's float formatting with a format text (null: the default).
lintra::String* FormatFloat(float value, lintra::String* format);
} // namespace KestoEngine
