#pragma once

#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Wind over its surroundings: in one direction everywhere (directional, mode 0) or outward from
// its position within a radius (spherical, any other mode), with a pulsing strength. The zone
// does nothing per frame; the terrain's trees ask for the summed wind at their bounds and the
// particles take a snapshot of the zone list.
class WindZone : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 182;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "WindZone";
    static constexpr bool kIsAbstract = false;

    WindZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_ZoneNode(this) {}
    ~WindZone() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    // The zone list holds exactly the enabled zones of active game objects.
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Wind (x, y, z) and turbulence (w) at a box, at time t (seconds since the level loaded).
    Vector4f ComputeWindForce(const AABB& bounds, float time) const;

    int32_t GetMode() const { return m_Mode; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

    // What the particles' external forces read of a zone.
    Vector3f GetWorldPosition() const;
    // The transform's forward direction in world space, normalised.
    Vector3f GetForward() const;
    // The main strength times the pulse at time t, without the position term of the phase.
    float GetPulsedWindMain(float time) const;


private:
    int32_t m_Mode = 0;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;
    UserListNode<WindZone> m_ZoneNode;
};

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}

// The head of a zone list: a node without an owner.
using WindZoneList = UserListNode<WindZone>;

// The enabled zones, in the order they were enabled.
WindZoneList& GetWindZoneList();
// The sum of every listed zone's force at the box, front to back, at the current level time.
Vector4f GetWindForceAt(WindZoneList& list, const AABB& bounds);
