#pragma once

#include "Runtime/Objects/AnimationBinding.h"

// Animation of a skinned renderer's blend-shape weights: "blendShape.<channel name>" float
// curves, bound to the channel of the renderer's mesh whose name hash matches.
class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    static constexpr const char* kAttributePrefix = "blendShape.";
    static constexpr const char* kPropertyPathPrefix = "m_BlendShapeWeights.Array.data[";

    float ReadFloat(const CurveTarget& target) override;
    void WriteFloat(const CurveTarget& target, float value) override;
    void WriteReference(const CurveTarget&, int32_t) override {}
    int32_t ReadReference(const CurveTarget&) override { return 0; }
    bool ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out) override;
    int32_t Bind(Object& target, const GenericBinding& binding, CurveTarget& inOut) override;
    std::string AttributeFromPropertyPath(Object& target, const std::string& path) override;
    std::string PropertyPathFromAttribute(const GenericBinding& binding, const CurveTarget& target) override;
};

// Made and registered for class 137 by the skinned renderer's class initialisation.
void RegisterBlendshapePropertyBinding();
void CleanupBlendshapePropertyBinding();
