#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;
struct ParticleSystemMainState;

// Where new particles start and in which direction they leave.
class ShapeModule : public ParticleSystemModule
{
public:
    enum Type : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
    };

    ShapeModule() : ParticleSystemModule(true) {}

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferEnabled(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    void CheckConsistency()
    {
        type = std::clamp<int32_t>(type, kSphere, kConeVolumeShell);
        placementMode = std::clamp<int32_t>(placementMode, 0, 2);
        angle = std::clamp(angle, 0.0f, 90.0f);
        radius = std::max(radius, 0.01f);
        length = std::max(length, 0.0f);
        boxX = std::max(boxX, 0.0f);
        boxY = std::max(boxY, 0.0f);
        boxZ = std::max(boxZ, 0.0f);
    }

    void ResetSeed(const ParticleSystemMainState& mainState);
    // On waking from load: a fresh seed. The mesh tables come with the mesh shape's emission.
    void Awaken(const ParticleSystemMainState& mainState) { ResetSeed(mainState); }
    Rand& GetRandom() { return m_Random; }

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;

private:
    Rand m_Random;
};
