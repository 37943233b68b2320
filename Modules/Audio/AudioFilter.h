#pragma once

#include "Modules/Audio/AudioFilterParameter.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

namespace AudioKit
{
class DSP;
}

// The common base of the built-in filter components: one effect unit of the audio kit that a
// source puts on its wet group, or the listener on the group of its effects. The unit is made
// on first request (bypassed while the component is disabled) and lives as long as the
// component; each filter pushes its fields to the unit's numbered parameters.
class AudioFilter : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 181;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "AudioFilter";
    static constexpr bool kIsAbstract = true;
    // A unit type meaning "no unit".
    static constexpr int kNoUnit = 0x10000;

    AudioFilter(MemoryLabel label, ObjectCreationMode mode, int unitType = kNoUnit) : Behaviour(label, mode), m_UnitType(unitType) {}
    ~AudioFilter() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The unit, made when missing and the sound system runs; null without one.
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_Unit; }
    void ReleaseDSP();
    int GetUnitType() const { return m_UnitType; }

protected:
    // Pushes a parameter to the unit; nothing without one.
    void SetUnitParameter(int index, float value);
    // Pushes every number of the filter's table that drives a unit parameter.
    template <class Filter, class Value, size_t N>
    void SetUnitParameters(const AudioFilterParameter<Filter, Value> (&parameters)[N])
    {
        const Filter& filter = static_cast<const Filter&>(*this);
        for (const AudioFilterParameter<Filter, Value>& parameter : parameters)
        {
            if (parameter.unitIndex >= 0)
                SetUnitParameter(parameter.unitIndex, static_cast<float>(filter.*parameter.member));
        }
    }

private:
    int m_UnitType;
    AudioKit::DSP* m_Unit = nullptr;
};

// The filter component behind a kit unit, or null when the unit is not a built-in filter's.
AudioFilter* AsAudioFilter(Object* object);
