#pragma once

#include "Runtime/Foundation/Math/Vector3.h"

// A direction handed to the audio kit: unit length, or (0, 0, 0) when it is too short to tell.
inline Vector3f NormalizedAudioDirection(const Vector3f& v)
{
    constexpr float kMinDirectionLength = 0.00001f;
    const float length = Magnitude(v);
    return length > kMinDirectionLength ? v / length : Vector3f::zero;
}
