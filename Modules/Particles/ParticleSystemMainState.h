#pragma once

#include <algorithm>
#include <cstdint>

// A system's own serialized settings.
struct ParticleSystemMainState
{
    static constexpr float kMinLength = 0.1f;
    static constexpr float kMaxLength = 100000.0f;

    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    // 0 makes the Initial and Shape modules take a fresh seed on every restart.
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles live in the emitter's space; off, in world space.
    bool moveWithTransform = true;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        CheckConsistency();
    }

    void CheckConsistency()
    {
        lengthInSec = std::clamp(lengthInSec, kMinLength, kMaxLength);
        startDelay = std::max(startDelay, 0.0f);
        speed = std::max(speed, 0.0f);
    }
};
