#include "Runtime/Renderers/BlendshapePropertyBinding.h"

#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <charconv>

namespace
{
BlendshapePropertyBinding* g_BlendShapeBinding = nullptr;

SkinnedMeshRenderer* TargetSkinnedRenderer(Object* target)
{
    return target != nullptr && target->GetClassID() == SkinnedMeshRenderer::kClassID
               ? static_cast<SkinnedMeshRenderer*>(target)
               : nullptr;
}
} // namespace

float BlendshapePropertyBinding::ReadFloat(const CurveTarget& target)
{
    SkinnedMeshRenderer* renderer = TargetSkinnedRenderer(target.target);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(static_cast<uint32_t>(target.address)) : 0.0f;
}

void BlendshapePropertyBinding::WriteFloat(const CurveTarget& target, float value)
{
    if (SkinnedMeshRenderer* renderer = TargetSkinnedRenderer(target.target))
        renderer->SetBlendShapeWeight(static_cast<uint32_t>(target.address), value);
}

bool BlendshapePropertyBinding::ParseAttribute(const std::string& attribute, bool isReferenceCurve,
                                               GenericBinding& out)
{
    if (isReferenceCurve || attribute.rfind(kAttributePrefix, 0) != 0)
        return false;
    out.attribute = ComputeBlendShapeNameHash(attribute.substr(std::char_traits<char>::length(kAttributePrefix)));
    return true;
}

int32_t BlendshapePropertyBinding::Bind(Object& target, const GenericBinding& binding, CurveTarget& inOut)
{
    SkinnedMeshRenderer* renderer = TargetSkinnedRenderer(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const int32_t channel = mesh->GetBlendShapeData().FindChannelByNameHash(binding.attribute);
    if (channel < 0)
        return -1;
    inOut.address = static_cast<uint64_t>(channel);
    return kBoundTypeFloat;
}

std::string BlendshapePropertyBinding::AttributeFromPropertyPath(Object& target, const std::string& path)
{
    if (path.rfind(kPropertyPathPrefix, 0) != 0)
        return {};
    SkinnedMeshRenderer* renderer = TargetSkinnedRenderer(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return {};
    const char* begin = path.data() + std::char_traits<char>::length(kPropertyPathPrefix);
    const char* end = path.data() + path.size();
    uint32_t index = 0;
    const auto [next, error] = std::from_chars(begin, end, index);
    const BlendShapeData& shapes = mesh->GetBlendShapeData();
    if (error != std::errc() || next == begin || index >= shapes.channels.size())
        return {};
    return kAttributePrefix + shapes.GetChannelName(static_cast<int32_t>(index));
}

std::string BlendshapePropertyBinding::PropertyPathFromAttribute(const GenericBinding&, const CurveTarget& target)
{
    return kPropertyPathPrefix + std::to_string(target.address) + "]";
}

void RegisterBlendshapePropertyBinding()
{
    if (g_BlendShapeBinding == nullptr)
        g_BlendShapeBinding = new BlendshapePropertyBinding();
    RegisterCustomAnimationBinding(SkinnedMeshRenderer::kClassID, kCustomBindingBlendShape, g_BlendShapeBinding);
}

void CleanupBlendshapePropertyBinding()
{
    if (GetCustomAnimationBinding(kCustomBindingBlendShape) == g_BlendShapeBinding)
        RegisterCustomAnimationBinding(0, kCustomBindingBlendShape, nullptr);
    delete g_BlendShapeBinding;
    g_BlendShapeBinding = nullptr;
}
