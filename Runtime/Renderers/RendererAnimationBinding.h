#pragma once

#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>

// Animation of what no serialized field path of a renderer reaches: the material in a slot
// ("m_Materials.Array.data[N]" reference curves) and single numbers of its material properties
// ("material._Name" or "material._Name.g" float curves), written to the renderer's own property
// block so that the materials themselves never change.

class RendererAnimationBinding : public IAnimationBinding
{
public:
    float ReadFloat(const CurveTarget&) override { return 0.0f; }
    void WriteFloat(const CurveTarget&, float) override {}
    void WriteReference(const CurveTarget& target, int32_t instanceID) override;
    int32_t ReadReference(const CurveTarget& target) override;
    bool ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out) override;
    int32_t Bind(Object& target, const GenericBinding& binding, CurveTarget& inOut) override;
};

// The attribute: bits 0-27 the property name's hash (after parsing) or its ID (after binding),
// bits 28-29 the component, bits 30-31 the kind.
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    enum Kind : uint32_t
    {
        kVectorComponent = 0,
        kColorComponent = 1,
        kFloat = 2,
    };
    static constexpr uint32_t kPropertyMask = 0x0FFFFFFFu;
    static constexpr uint32_t Attribute(uint32_t property, uint32_t component, uint32_t kind)
    {
        return (property & kPropertyMask) | (component << 28) | (kind << 30);
    }

    float ReadFloat(const CurveTarget& target) override;
    void WriteFloat(const CurveTarget& target, float value) override;
    void WriteReference(const CurveTarget&, int32_t) override {}
    int32_t ReadReference(const CurveTarget&) override { return 0; }
    bool ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out) override;
    int32_t Bind(Object& target, const GenericBinding& binding, CurveTarget& inOut) override;
};

// Makes the two renderer bindings and registers them for class 25; the clean-up frees them.
void RegisterRendererAnimationBindings();
void CleanupRendererAnimationBindings();
