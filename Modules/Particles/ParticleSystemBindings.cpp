#include "Modules/Particles/ParticleSystemBindings.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <algorithm>
#include <cmath>

namespace
{
// Converted (a missing system raises System.NullReferenceException), the jobs waited for, then
// converted again: the wait completes systems and may run what changes the object table.
ParticleSystem& WaitedSystemOrRaise(ScriptingObjectPtr self)
{
    ScriptingObjectToOrThrow<ParticleSystem>(self);
    ParticleSystem::WaitForJobs();
    return *ScriptingObjectToOrThrow<ParticleSystem>(self);
}

uint8_t ColorChannelToByte(float value)
{
    // NaN counts as 0.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

void ParticleSystem_set_loop(ScriptingObjectPtr self, int32_t value)
{
    WaitedSystemOrRaise(self).GetMainState().looping = value != 0;
}

void ParticleSystem_INTERNAL_set_startColor(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    ParticleSystem& system = WaitedSystemOrRaise(self);
    const ColorRGBAf color = value != nullptr ? *value : ColorRGBAf();
    system.GetInitialModule().startColor.maxColor = ColorRGBA(ColorChannelToByte(color.r), ColorChannelToByte(color.g),
                                                              ColorChannelToByte(color.b), ColorChannelToByte(color.a));
}

void ParticleSystem_set_maxParticles(ScriptingObjectPtr self, int32_t value)
{
    // A negative count is stored as 0, as loading stores it.
    WaitedSystemOrRaise(self).GetInitialModule().maxNumParticles = std::max(value, 0);
}

void ParticleSystem_set_simulationSpace(ScriptingObjectPtr self, int32_t value)
{
    WaitedSystemOrRaise(self).GetMainState().moveWithTransform = value == 0;
}

void ParticleSystem_Internal_Play(ScriptingObjectPtr self)
{
    WaitedSystemOrRaise(self).Play(true);
}

int32_t ParticleSystem_Internal_IsAlive(ScriptingObjectPtr self)
{
    return WaitedSystemOrRaise(self).IsAlive() ? 1 : 0;
}

template <class Function>
void RegisterParticleCall(const char* name, Function* function)
{
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}
} // namespace

void RegisterParticleSystemBindings()
{
    RegisterParticleCall("KestoEngine.ParticleSystem::set_loop", &ParticleSystem_set_loop);
    RegisterParticleCall("KestoEngine.ParticleSystem::INTERNAL_set_startColor", &ParticleSystem_INTERNAL_set_startColor);
    RegisterParticleCall("KestoEngine.ParticleSystem::set_maxParticles", &ParticleSystem_set_maxParticles);
    RegisterParticleCall("KestoEngine.ParticleSystem::set_simulationSpace", &ParticleSystem_set_simulationSpace);
    RegisterParticleCall("KestoEngine.ParticleSystem::Internal_Play", &ParticleSystem_Internal_Play);
    RegisterParticleCall("KestoEngine.ParticleSystem::Internal_IsAlive", &ParticleSystem_Internal_IsAlive);
}
