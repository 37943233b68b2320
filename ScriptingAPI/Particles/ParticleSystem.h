#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
enum class ParticleSystemSimulationSpace : int32_t
{
    Local = 0,
    World = 1,
};

// A particle effect as scripts hold it. Playing and the alive test spread to the systems below
// it that are reached through systems only.
struct ParticleSystem : Component
{
    LINTRA_OBJECT(ParticleSystem, Component)

    void set_loop(bool value);
    void set_startColor(Color value);
    void set_maxParticles(int32_t value);
    void set_simulationSpace(ParticleSystemSimulationSpace value);
    void Play();
    void Play(bool withChildren);
    bool IsAlive();
    bool IsAlive(bool withChildren);

    void INTERNAL_set_startColor(Color& value);
    void Internal_Play();
    bool Internal_IsAlive();
    // The root first, then depth-first every system whose chain up to the root holds systems
    // only; none for a missing root.
    static lintra::ArrayOf<ParticleSystem*>* GetParticleSystems(ParticleSystem* root);
    static void GetDirectParticleSystemChildrenRecursive(Transform* transform,
                                                         lintra::List<ParticleSystem*>* particleSystems);
};

// One particle of the older particle classes.
struct Particle
{
    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size = 0.0f;
    float m_Rotation = 0.0f;
    float m_AngularVelocity = 0.0f;
    float m_Energy = 0.0f;
    float m_StartEnergy = 0.0f;
    Color m_Color;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    Vector3 get_velocity() const { return m_Velocity; }
    void set_velocity(Vector3 value) { m_Velocity = value; }
    float get_size() const { return m_Size; }
    void set_size(float value) { m_Size = value; }
    float get_rotation() const { return m_Rotation; }
    void set_rotation(float value) { m_Rotation = value; }
    float get_angularVelocity() const { return m_AngularVelocity; }
    void set_angularVelocity(float value) { m_AngularVelocity = value; }
    float get_energy() const { return m_Energy; }
    void set_energy(float value) { m_Energy = value; }
    float get_startEnergy() const { return m_StartEnergy; }
    void set_startEnergy(float value) { m_StartEnergy = value; }
    Color get_color() const { return m_Color; }
    void set_color(Color value) { m_Color = value; }
};

void LinkParticleSystemClasses();
} // namespace KestoEngine
