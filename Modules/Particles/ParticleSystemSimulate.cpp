// Simulation on demand on the main thread, and the warm-up of a prewarmed looping system.
#include "Modules/Particles/ParticleSystem.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kWindowTolerance = 1e-4f;
constexpr float kAccumulatorNudge = 1e-4f;

float UpperLifetime(ParticleSystem& system)
{
    float lowest;
    float highest;
    system.GetInitialModule().startLifetime.GetRange(lowest, highest);
    return highest;
}

// The longest run of lifetimes from `system` down its sub-emitters, each system visited once so
// that a chain leading back onto itself ends.
float LongestSubEmitterChain(ParticleSystem& system, float lifetime, std::vector<const ParticleSystem*>& visited)
{
    float longest = 0.0f;
    for (const auto& kind : system.GetSubModule().subEmitters)
    {
        for (const PPtr<ParticleSystem>& reference : kind)
        {
            ParticleSystem* child = reference;
            if (child == nullptr || child == &system ||
                std::find(visited.begin(), visited.end(), child) != visited.end())
                continue;
            visited.push_back(child);
            const float chain = lifetime + UpperLifetime(*child);
            longest = std::max({longest, chain, LongestSubEmitterChain(*child, chain, visited)});
        }
    }
    return longest;
}
} // namespace

void ParticleSystem::Prewarm()
{
    if (m_MainState->prewarm && m_MainState->looping)
        Simulate(true, 0.0f);
}

void ParticleSystem::Simulate(bool restart, float t)
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    float time = t;
    bool procedural = false;
    if (restart)
    {
        m_InitialModule.ResetSeed(*m_MainState);
        m_ShapeModule.ResetSeed(*m_MainState);
        state.needRestart = true;
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        if (state.delayT > 0.0f)
        {
            const float delay = state.delayT;
            state.delayT = std::max(delay - time, 0.0f);
            time = std::max(time - delay, 0.0f);
        }
        float prewarmTime = 0.0f;
        if (!ComputePrewarmTime(prewarmTime, time))
        {
            state.needRestart = true;
            state.stopEmitting = true;
            Clear(true);
            return;
        }
        time = prewarmTime;
        procedural = IsProcedural();
    }
    else
    {
        state.playing = true;
    }
    // Sub-emitters write their children directly: nothing runs beside this.
    state.queueSubEmits = false;
    BeginUpdate(true, time);
    Update(m_Particles, true, 0, time, procedural);
    EndUpdate();
    state.playing = false;
    state.needRestart = false;
    RemoveFromManager();
}

bool ParticleSystem::ComputePrewarmTime(float& time, float requested)
{
    const ParticleSystemMainState& main = *m_MainState;
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    const TimeManager* timeManager = GetTimeManagerIfExists();
    const float step = timeManager != nullptr ? timeManager->GetFixedDeltaTime() : TimeManager::kDefaultFixedTimestep;
    const float length = main.lengthInSec;
    float lifetime = UpperLifetime(*this);
    if (!main.looping && lifetime + length < requested)
        return false;
    if (m_SubModule->enabled)
    {
        std::vector<const ParticleSystem*> visited{this};
        lifetime = std::max(lifetime, LongestSubEmitterChain(*this, lifetime, visited));
    }
    const float remainder = std::fmod(requested, step);
    float start = requested - lifetime - remainder;
    time = remainder + lifetime;
    float sign = 1.0f;
    float accumulated = 0.0f;
    bool window = true;
    if (!main.prewarm)
    {
        time = std::min(time, requested);
        if (start < 0.0f)
        {
            state.t = 0.0f;
            window = false;
        }
    }
    if (window)
    {
        sign = start < 0.0f ? -1.0f : 1.0f;
        const float width = std::fabs(start);
        if (start < 0.0f)
        {
            // Whole cycles at once, then single ones for what rounding leaves.
            start += std::ceil(-start / length) * length;
            while (start < 0.0f)
                start += length;
        }
        state.t = std::fmod(start, length);
        const float end = start + width;
        if (start + step == start || end + step == end)
        {
            ReportLogMessage("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                             "likely a too large value.",
                             0, "", 0, kLogModeError, GetInstanceID());
            return false;
        }
        if (start + kWindowTolerance < end)
        {
            ParticleEmissionState scratch;
            float t0 = start;
            float t1;
            do
            {
                t1 = t0 + step;
                if (m_EmissionModule.enabled)
                    m_EmissionModule.Emit(scratch, Vector3f(0.0f, 0.0f, 0.0f), std::fmod(t0, length),
                                          std::fmod(t1, length), step, length);
                t0 = t1;
            } while (t1 + kWindowTolerance < end);
            accumulated = scratch.toEmitAccumulator;
        }
    }
    state.emissionState.toEmitAccumulator = (sign > 0.0f ? accumulated : 1.0f - accumulated) + kAccumulatorNudge;
    return true;
}
