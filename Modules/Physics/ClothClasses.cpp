#include "Modules/Physics/ClothClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

void RegisterClothClasses()
{
    AddClassCallbacksOfAll<Cloth, InteractiveCloth, SkinnedCloth, ClothRenderer>();
}
