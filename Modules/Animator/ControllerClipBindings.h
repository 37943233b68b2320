#pragma once
// The merged bindings of every clip of a controller: one value per animated float, object
// reference and transform property, with per-clip tables telling which clip curve feeds each
// value, per-layer value masks and the parameter curves. Transform values that hold the same
// constant in every clip are placed behind the animated ones with their values recorded once.
// Built when a controller awakens, from the controller's allocator.

#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <span>

struct TransformBindingKey
{
    uint32_t path;
    // 1 local position, 2 local rotation, 3 local scale.
    uint32_t attribute;
};

struct ControllerClipBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t referenceBindingCount = 0;
    GenericBinding* referenceBindings = nullptr;
    // The animated transform bindings come first among the transform bindings.
    uint32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    TransformBindingKey* transformBindings = nullptr;
    // The values of the constant transform bindings, in order.
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    kinetra::AnimationSet* animationSet = nullptr;
};

// Value kinds of the merged bindings (the value constant's types).
constexpr int32_t kBindingValueFloat = 1;
constexpr int32_t kBindingValueReference = 3;
constexpr int32_t kBindingValuePosition = 6;
constexpr int32_t kBindingValueRotation = 7;
constexpr int32_t kBindingValueScale = 8;
constexpr int32_t kBindingValueNone = 10;

// Curves of a transform binding: 4 for a rotation, 3 for a position or scale, else 1.
int32_t BindingCurveCount(uint32_t attribute);
// Curves of any binding in its clip.
int32_t BindingClipCurveCount(const GenericBinding& binding);

// Null without a controller constant (nothing is allocated then) or when the allocator fails.
ControllerClipBindings* BuildControllerClipBindings(const kinetra::ControllerConstant* controller,
                                                    std::span<const PPtr<AnimationClip>> clips,
                                                    kinetra::memory::Allocator& allocator);
void DestroyControllerClipBindings(ControllerClipBindings* bindings, kinetra::memory::Allocator& allocator);
