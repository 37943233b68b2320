#pragma once
// Clips with compiled constants made in code for the controller's clip bindings: each clip's
// generic bindings, its number of sampled curves and the values of its constant curves.
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <vector>

namespace clipbindingfixtures
{
inline GenericBinding TransformBinding(const char* path, uint32_t attribute)
{
    return GenericBinding{ComputeCrc32(path), attribute, PPtr<Object>(), 4, 0, 0};
}
inline GenericBinding Position(const char* path)
{
    return TransformBinding(path, 1);
}
inline GenericBinding Rotation(const char* path)
{
    return TransformBinding(path, 2);
}
inline GenericBinding Scale(const char* path)
{
    return TransformBinding(path, 3);
}
inline GenericBinding FloatBinding(const char* path, uint32_t attribute, uint16_t classID)
{
    return GenericBinding{ComputeCrc32(path), attribute, PPtr<Object>(), classID, 0, 0};
}
inline GenericBinding ReferenceBinding(const char* path, uint16_t classID, uint8_t customType)
{
    return GenericBinding{ComputeCrc32(path), 0, PPtr<Object>(), classID, customType, 1};
}

// An animator clip whose constant holds sampled (dense) curves and the constant values.
inline AnimationClip* MakeCompiledClip(MadeObjects& made, const std::vector<GenericBinding>& bindings,
                                       uint32_t sampledCurves, const std::vector<float>& constants)
{
    AnimationClip* clip = made.Make<AnimationClip>();
    clip->SetAnimationType(AnimationClip::kGeneric);
    WriteObjectBytes(*clip); // gives it an empty constant to fill
    kinetra::ClipMuscleConstant& constant = *clip->GetHeldMuscleClip();
    kinetra::memory::ChainedAllocator& allocator = clip->GetAllocator();
    kinetra::Clip* curves = kinetra::ConstructInBlob<kinetra::Clip>(allocator);
    curves->m_DenseClip.m_CurveCount = sampledCurves;
    if (!constants.empty())
    {
        auto* values = static_cast<float*>(allocator.Allocate(constants.size() * sizeof(float), 4));
        std::copy(constants.begin(), constants.end(), values);
        curves->m_ConstantClip.data.Set(values);
        curves->m_ConstantClip.dataSize = static_cast<uint32_t>(constants.size());
    }
    constant.m_Clip.Set(curves);
    clip->SetMuscleClipSize(4096);
    for (const GenericBinding& binding : bindings)
        clip->GetBindingConstant().genericBindings.push_back(binding);
    return clip;
}
} // namespace clipbindingfixtures
