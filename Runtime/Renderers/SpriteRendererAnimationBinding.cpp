#include "Runtime/Renderers/SpriteRendererAnimationBinding.h"

#include "Runtime/Renderers/SpriteRenderer.h"

namespace
{
SpriteRenderer* AsSpriteRenderer(Object& target)
{
    return target.GetClassID() == SpriteRenderer::kClassID ? static_cast<SpriteRenderer*>(&target) : nullptr;
}
} // namespace

float SpriteRendererAnimationBinding::GetFloat(const Object&) const
{
    return 0.0f;
}

void SpriteRendererAnimationBinding::SetFloat(Object&, float) const
{
}

void SpriteRendererAnimationBinding::SetPPtrValue(Object& target, int32_t instanceID) const
{
    if (SpriteRenderer* renderer = AsSpriteRenderer(target))
        renderer->SetSprite(instanceID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const Object& target) const
{
    if (SpriteRenderer* renderer = AsSpriteRenderer(const_cast<Object&>(target)))
        return renderer->GetSprite().GetInstanceID();
    return 0;
}

bool SpriteRendererAnimationBinding::ParseAttribute(const std::string& path, bool isObjectReferenceCurve,
                                                    uint32_t& outAttribute) const
{
    if (!isObjectReferenceCurve || path != "m_Sprite")
        return false;
    outAttribute = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::Bind(uint32_t attribute, uint32_t& outBoundAttribute) const
{
    outBoundAttribute = attribute;
    return kBoundValueClassID;
}

float SpriteRendererAnimationBinding::ReadFloat(const CurveTarget&)
{
    return 0.0f;
}

void SpriteRendererAnimationBinding::WriteFloat(const CurveTarget&, float)
{
}

void SpriteRendererAnimationBinding::WriteReference(const CurveTarget& target, int32_t instanceID)
{
    if (target.target != nullptr)
        SetPPtrValue(*target.target, instanceID);
}

int32_t SpriteRendererAnimationBinding::ReadReference(const CurveTarget& target)
{
    return target.target != nullptr ? GetPPtrValue(*target.target) : 0;
}

bool SpriteRendererAnimationBinding::ParseAttribute(const std::string& attribute, bool isReferenceCurve,
                                                    GenericBinding& out)
{
    return ParseAttribute(attribute, isReferenceCurve, out.attribute);
}

int32_t SpriteRendererAnimationBinding::Bind(Object&, const GenericBinding& binding, CurveTarget& inOut)
{
    uint32_t bound = 0;
    const int32_t result = Bind(binding.attribute, bound);
    inOut.address = bound;
    return result;
}
