#include "Kits/PhysicsKit/NxMaterialCombine.h"

#include "Kits/PhysicsKit/NxHeightFieldLibraryShape.h"
#include "Kits/PhysicsKit/NxLibraryShapes.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

namespace
{
// The material of the shape of a contact: a compound's part by its index, else the actor's one;
// on an actor's only shape that is a height field, the material of the triangle touched (the
// library names the triangle in the index then).
const NxMaterialDesc* ContactMaterial(const btCollisionObjectWrapper* wrapper, int index)
{
    const auto* actor = static_cast<const NxActor*>(wrapper->getCollisionObject()->getUserPointer());
    if (actor == nullptr || actor->getNbShapes() == 0)
        return nullptr;
    const uint32_t count = actor->getNbShapes();
    const NxShape* shape = count == 1 ? actor->getShapes()[0]
                           : index >= 0 && static_cast<uint32_t>(index) < count ? actor->getShapes()[index]
                                                                              : actor->getShapes()[0];
    uint16_t materialIndex = shape->getMaterial();
    if (count == 1 && shape->getType() == NxShapeType::HeightField && index >= 0 && NxShapeLibraryPart(*shape) != nullptr)
        materialIndex = static_cast<const NxHeightFieldLibraryShape*>(NxShapeLibraryPart(*shape))
                            ->getTriangleMaterialIndex(static_cast<uint32_t>(index));
    const NxMaterial* material = actor->getScene().getMaterialFromIndex(materialIndex);
    if (material == nullptr)
        material = actor->getScene().getMaterialFromIndex(0);
    return material != nullptr ? &material->getDesc() : nullptr;
}

bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1)
{
    const NxMaterialDesc* a = ContactMaterial(wrapper0, index0);
    const NxMaterialDesc* b = ContactMaterial(wrapper1, index1);
    if (a == nullptr || b == nullptr)
        return false;
    point.m_combinedFriction =
        NxCombineMaterialValue(a->dynamicFriction, a->frictionCombineMode, b->dynamicFriction, b->frictionCombineMode);
    point.m_combinedRestitution = NxCombineMaterialValue(a->restitution, a->restitutionCombineMode, b->restitution,
                                                         b->restitutionCombineMode);
    return true;
}
} // namespace

float NxCombineMaterialValue(float a, NxCombineMode modeA, float b, NxCombineMode modeB)
{
    switch (std::max(modeA, modeB))
    {
    case NxCombineMode::Min:
        return std::min(a, b);
    case NxCombineMode::Multiply:
        return a * b;
    case NxCombineMode::Max:
        return std::max(a, b);
    case NxCombineMode::Average:
        break;
    }
    return 0.5f * (a + b);
}

void NxInstallMaterialCombining()
{
    gContactAddedCallback = &CombineContactMaterials;
}
