#include "ScriptingAPI/Particles/ParticleSystem.h"

#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Transform.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(ParticleSystem, "KestoEngine.dll", "KestoEngine", "ParticleSystem", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(set_loop, lintra::kMethodPublic)
    LINTRA_METHOD(set_startColor, lintra::kMethodPublic)
    LINTRA_METHOD(set_maxParticles, lintra::kMethodPublic)
    LINTRA_METHOD(set_simulationSpace, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, void (Self::*)(bool), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(IsAlive, bool (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(IsAlive, bool (Self::*)(bool), lintra::kMethodPublic)
    LINTRA_METHOD(GetParticleSystems, lintra::kMethodPrivate)
    LINTRA_METHOD(GetDirectParticleSystemChildrenRecursive, lintra::kMethodPrivate)
LINTRA_END()

LINTRA_STRUCT(Particle, "KestoEngine.dll", "KestoEngine", "Particle", lintra::kClassPublic)
    LINTRA_FIELD(m_Position, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Velocity, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Size, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Rotation, lintra::kFieldPrivate)
    LINTRA_FIELD(m_AngularVelocity, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Energy, lintra::kFieldPrivate)
    LINTRA_FIELD(m_StartEnergy, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Color, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkParticleSystemClasses()
{
}

void ParticleSystem::set_loop(bool value)
{
    static void (*s_Function)(ParticleSystem*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.ParticleSystem::set_loop(System.Boolean)")(this, value ? 1 : 0);
}

void ParticleSystem::set_startColor(Color value)
{
    INTERNAL_set_startColor(value);
}

void ParticleSystem::INTERNAL_set_startColor(Color& value)
{
    static void (*s_Function)(ParticleSystem*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.ParticleSystem::INTERNAL_set_startColor(KestoEngine.Color&)")(this,
                                                                                                            &value);
}

void ParticleSystem::set_maxParticles(int32_t value)
{
    static void (*s_Function)(ParticleSystem*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.ParticleSystem::set_maxParticles(System.Int32)")(this, value);
}

void ParticleSystem::set_simulationSpace(ParticleSystemSimulationSpace value)
{
    static void (*s_Function)(ParticleSystem*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.ParticleSystem::set_simulationSpace(KestoEngine."
                                 "ParticleSystemSimulationSpace)")(this, static_cast<int32_t>(value));
}

void ParticleSystem::Internal_Play()
{
    static void (*s_Function)(ParticleSystem*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.ParticleSystem::Internal_Play()")(this);
}

bool ParticleSystem::Internal_IsAlive()
{
    static int32_t (*s_Function)(ParticleSystem*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.ParticleSystem::Internal_IsAlive()")(this) != 0;
}

void ParticleSystem::Play()
{
    Play(true);
}

void ParticleSystem::Play(bool withChildren)
{
    if (!withChildren)
    {
        Internal_Play();
        return;
    }
    lintra::ArrayOf<ParticleSystem*>* systems = lintra::NotNull(GetParticleSystems(this));
    for (int32_t i = 0; i < systems->Length(); ++i)
        lintra::NotNull(systems->Elements()[i])->Internal_Play();
}

bool ParticleSystem::IsAlive()
{
    return IsAlive(true);
}

bool ParticleSystem::IsAlive(bool withChildren)
{
    if (!withChildren)
        return Internal_IsAlive();
    lintra::ArrayOf<ParticleSystem*>* systems = lintra::NotNull(GetParticleSystems(this));
    for (int32_t i = 0; i < systems->Length(); ++i)
    {
        if (lintra::NotNull(systems->Elements()[i])->Internal_IsAlive())
            return true;
    }
    return false;
}

lintra::ArrayOf<ParticleSystem*>* ParticleSystem::GetParticleSystems(ParticleSystem* root)
{
    if (!Object::op_Implicit(root))
        return nullptr;
    lintra::List<ParticleSystem*>* systems = lintra::List<ParticleSystem*>::New();
    systems->Add(root);
    GetDirectParticleSystemChildrenRecursive(root->get_transform(), systems);
    lintra::RegisterArrayTypeOf<ParticleSystem*>();
    auto* array = lintra::NewArrayOf<ParticleSystem*>(lintra::ClassOf<ParticleSystem*>(), systems->get_Count());
    for (int32_t i = 0; i < systems->get_Count(); ++i)
        array->Elements()[i] = systems->get_Item(i);
    return array;
}

void ParticleSystem::GetDirectParticleSystemChildrenRecursive(Transform* transform,
                                                              lintra::List<ParticleSystem*>* particleSystems)
{
    Transform* parent = lintra::NotNull(transform);
    const int32_t count = parent->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = lintra::NotNull(parent->GetChild(i));
        ParticleSystem* system = child->GetComponent<ParticleSystem>();
        if (!Object::op_Implicit(system))
            continue;
        particleSystems->Add(system);
        GetDirectParticleSystemChildrenRecursive(child, particleSystems);
    }
}
} // namespace KestoEngine
