#pragma once
// How a 3D channel's place reaches the mix, beside the distance rolloff: the cone of its source,
// the spread of its sound across the speakers and the Doppler shift of its pitch.

#include "Kits/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
// Metres a second; a distance factor of units a metre scales it.
inline constexpr float kSpeedOfSound = 340.0f;

// The source's cone, from its axis (none when (0, 0, 0)) and the unit direction from the
// listener to the source: 1 within half the inside angle of the axis, the outside volume beyond
// half the outside angle, the straight line between them in the angle between.
float ConeGain(const Vector& axis, const Vector& toSource, float insideAngle, float outsideAngle, float outsideVolume);

// The pans of the two places a sound is spread to: `across` and `along` are the unit direction
// to the source along the listener's right and forward. A spread of s degrees places them s/4
// either side of the source's azimuth, each pan the sine of its azimuth times how level the
// source is (0 spreads nothing; 360 sets them at either side, which centres a single sound).
void SpreadPans(float across, float along, float spread, float pans[2]);

// The factor on the frequency of a source moving away from the listener at v_s and a listener
// moving towards the source at v_l, the speeds along the line between them scaled by the
// Doppler level: (c + v_l) / (c + v_s), each speed held within half the speed of sound.
double DopplerPitch(const Vector& toSource, const Vector& sourceVelocity, const Vector& listenerVelocity,
                    float speedOfSound, float dopplerLevel);
} // namespace AudioKit
