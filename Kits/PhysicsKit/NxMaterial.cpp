#include "Kits/PhysicsKit/NxMaterial.h"

#include <cmath>

bool NxMaterialDesc::isValid() const
{
    const auto nonNegative = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    return nonNegative(dynamicFriction) && nonNegative(staticFriction) && nonNegative(dynamicFrictionV) &&
           nonNegative(staticFrictionV) && std::isfinite(restitution) && restitution >= 0.0f && restitution <= 1.0f &&
           NxIsFinite(dirOfAnisotropy);
}

void NxMaterial::loadFromDesc(const NxMaterialDesc& desc)
{
    if (desc.isValid())
        m_Desc = desc;
}
