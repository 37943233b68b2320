#pragma once

#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

namespace KestoEngine
{
// One key of a script curve (16 bytes, the engine curve's key layout).
struct Keyframe
{
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    float m_InTangent = 0.0f;
    float m_OutTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : m_Time(time), m_Value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : m_Time(time), m_Value(value), m_InTangent(inTangent), m_OutTangent(outTangent)
    {
    }
    float get_time() const { return m_Time; }
    void set_time(float value) { m_Time = value; }
    float get_value() const { return m_Value; }
    void set_value(float value) { m_Value = value; }
    float get_inTangent() const { return m_InTangent; }
    void set_inTangent(float value) { m_InTangent = value; }
    float get_outTangent() const { return m_OutTangent; }
    void set_outTangent(float value) { m_OutTangent = value; }
};
static_assert(sizeof(Keyframe) == 16);

// A script curve: the engine curve behind m_Ptr, made by the constructors and freed by the
// finalizer. Its keys are serialized with the script that holds it.
struct AnimationCurve : lintra::Object
{
    LINTRA_OBJECT(AnimationCurve, lintra::Object)
    intptr_t m_Ptr;

    // An empty curve.
    void ctor();
    // A curve of these keys, sorted by time.
    void ctor(lintra::ArrayOf<Keyframe>* keys);
    void Init(lintra::ArrayOf<Keyframe>* keys);
    void Cleanup();
    void Finalize() override;

    float Evaluate(float time);
    // The new key's index, -1 when a key already has that time.
    int32_t AddKey(float time, float value);
    lintra::ArrayOf<Keyframe>* GetKeys();
    lintra::ArrayOf<Keyframe>* get_keys() { return GetKeys(); }
    int32_t get_length();
    // Two keys joined by a straight line: the slope is the out-slope of the first and the
    // in-slope of the second key, the outer slopes 0.
    static AnimationCurve* Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
};

void LinkAnimationCurveClasses();
} // namespace KestoEngine
