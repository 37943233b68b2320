#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

// A positioned reverb: the kit keeps its settings and place for the owner; the mix itself
// carries no reverb.
namespace AudioKit
{
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    int room = -1000;
    int roomHF = -100;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float diffusion = 100.0f;
    float density = 100.0f;
};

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
} // namespace AudioKit
