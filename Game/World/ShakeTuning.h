#pragma once

// The tuning the world HUD's shakes share (the potion bottles' and the rank panel's): the phase
// advances 20 a second, the tilt reaches 30 degrees and the jump 0.1 units, the amplitude falls to
// zero over 10 seconds; a start chooses the tilt's and the jump's weights.
namespace Game
{
template <class Shaker>
void SetShakeTuning(Shaker& shaker)
{
    shaker.speed = 20.0f;
    shaker.rotationFactor = 30.0f;
    shaker.degradationFactor = 10.0f;
    shaker.jumpHeight = 0.1f;
    shaker.RotDamp = 1.0f;
    shaker.JumpDamp = 0.0f;
}
} // namespace Game
