#pragma once
// How animation clips switch scripts on and off: a float curve on "m_Enabled" of a script binds
// here (custom binding type 24 for class 114) and enables the behaviour while the curve's value
// is away from 0. Registered by the MonoBehaviour class initialisation.

#include "Runtime/Objects/AnimationBinding.h"

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float ReadFloat(const CurveTarget& target) override;
    void WriteFloat(const CurveTarget& target, float value) override;
    void WriteReference(const CurveTarget&, int32_t) override {}
    int32_t ReadReference(const CurveTarget&) override { return 0; }
    // "m_Enabled" on a float curve, as the CRC-32 of the name.
    bool ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out) override;
    int32_t Bind(Object&, const GenericBinding&, CurveTarget&) override { return kBoundTypeBool; }
};

void RegisterMonoBehaviourPropertyBinding();
void CleanupMonoBehaviourPropertyBinding();
