#include "Kits/AudioKit/Spatial.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
namespace
{
constexpr float kDegreesPerRadian = 57.29577951f;

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

float ConeGain(const Vector& axis, const Vector& toSource, float insideAngle, float outsideAngle, float outsideVolume)
{
    const float axisLength = std::sqrt(Dot(axis, axis));
    if (axisLength <= 0.0f || insideAngle >= 360.0f)
        return 1.0f;
    // The angle between the cone's axis and the way from the source to the listener.
    const float facing = std::clamp(-Dot(axis, toSource) / axisLength, -1.0f, 1.0f);
    const float angle = std::acos(facing) * kDegreesPerRadian;
    const float inside = insideAngle * 0.5f;
    const float outside = outsideAngle * 0.5f;
    if (angle <= inside)
        return 1.0f;
    if (angle >= outside)
        return outsideVolume;
    return 1.0f + (outsideVolume - 1.0f) * (angle - inside) / (outside - inside);
}

void SpreadPans(float across, float along, float spread, float pans[2])
{
    if (spread <= 0.0f)
    {
        // Nothing to spread: the pan is the direction's share along the right, as it stands.
        pans[0] = pans[1] = across;
        return;
    }
    const float level = std::sqrt(across * across + along * along);
    const float azimuth = std::atan2(across, along);
    const float half = spread / 4.0f / kDegreesPerRadian;
    pans[0] = level * std::sin(azimuth - half);
    pans[1] = level * std::sin(azimuth + half);
}

double DopplerPitch(const Vector& toSource, const Vector& sourceVelocity, const Vector& listenerVelocity,
                    float speedOfSound, float dopplerLevel)
{
    if (dopplerLevel <= 0.0f || speedOfSound <= 0.0f)
        return 1.0;
    const float limit = 0.5f * speedOfSound;
    const float away = std::clamp(Dot(sourceVelocity, toSource) * dopplerLevel, -limit, limit);
    const float towards = std::clamp(Dot(listenerVelocity, toSource) * dopplerLevel, -limit, limit);
    if (away == 0.0f && towards == 0.0f)
        return 1.0;
    return (static_cast<double>(speedOfSound) + towards) / (static_cast<double>(speedOfSound) + away);
}
} // namespace AudioKit
