#pragma once

#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>
#include <string>

class Object;

// How animation clips swap the sprite of a SpriteRenderer: an object-reference curve on
// "m_Sprite" binds here (custom binding type 23 for class 212). The operations keep the slot
// order of the animation binding interface; the renderer's class initialisation registers it.
class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomBindingType = 23;
    static constexpr int32_t kBoundValueClassID = 213; // a sprite reference

    float GetFloat(const Object& target) const;
    void SetFloat(Object& target, float value) const;
    // Sets the renderer's sprite by instance ID.
    void SetPPtrValue(Object& target, int32_t instanceID) const;
    int32_t GetPPtrValue(const Object& target) const;
    // Only "m_Sprite" on an object-reference curve, as attribute 0.
    bool ParseAttribute(const std::string& path, bool isObjectReferenceCurve, uint32_t& outAttribute) const;
    // The class ID of the bound value.
    int32_t Bind(uint32_t attribute, uint32_t& outBoundAttribute) const;
    std::string PropertyPathToAttribute() const { return std::string(); }
    std::string AttributeToPropertyPath() const { return std::string(); }

    float ReadFloat(const CurveTarget& target) override;
    void WriteFloat(const CurveTarget& target, float value) override;
    void WriteReference(const CurveTarget& target, int32_t instanceID) override;
    int32_t ReadReference(const CurveTarget& target) override;
    bool ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out) override;
    int32_t Bind(Object& target, const GenericBinding& binding, CurveTarget& inOut) override;
};

// The class's one binding, made at class initialisation and freed at clean-up; null between.
SpriteRendererAnimationBinding* GetSpriteRendererAnimationBinding();
