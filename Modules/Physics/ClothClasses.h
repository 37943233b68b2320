#pragma once

#include "Modules/Physics/Cloth.h"
#include "Modules/Physics/ClothRenderer.h"
#include "Modules/Physics/InteractiveCloth.h"
#include "Modules/Physics/SkinnedCloth.h"
#include "Runtime/Objects/ClassType.h"

// The cloth classes of the physics module and their place in its registration.

template <>
struct ClassType<Cloth::kClassID>
{
    using type = Cloth;
};

template <>
struct ClassType<InteractiveCloth::kClassID>
{
    using type = InteractiveCloth;
};

template <>
struct ClassType<SkinnedCloth::kClassID>
{
    using type = SkinnedCloth;
};

template <>
struct ClassType<ClothRenderer::kClassID>
{
    using type = ClothRenderer;
};

// Cloth, InteractiveCloth and SkinnedCloth, then the cloth renderer.
void RegisterClothClasses();
