#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <cstdint>

// A positioned reverb: the kit keeps its settings and place for the owner, and the mixer runs
// the voices' sends (each by its channel's room level, none for a channel whose room is -10000)
// through the reverb of the zone the listener stands deepest in, weighted by how far inside it
// the listener stands, and adds it to the output.
namespace AudioKit
{
// The reverb-properties record, 20 fields of 4 bytes; levels are in millibels.
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float environmentDiffusion = 1.0f;
    int room = -1000;
    int roomHF = -100;
    int roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    uint32_t flags = 0x3f;
};
static_assert(sizeof(ReverbProperties) == 80);

class Reverb
{
public:
    Result release();
    Result setActive(bool active);
    Result getActive(bool* active);
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    friend class System;
    explicit Reverb(System* system) : m_System(system) {}

    System* m_System;
    ReverbProperties m_Properties;
    Vector m_Position;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    bool m_Active = true;
    void* m_UserData = nullptr;
};

// How much of a zone's reverb a listener at `distance` from its centre hears: all of it inside
// the inner radius, fading linearly to none at the outer one.
float ReverbZoneWeight(float distance, float minDistance, float maxDistance);
} // namespace AudioKit
