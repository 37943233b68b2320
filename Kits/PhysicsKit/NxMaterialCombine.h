#pragma once

#include "Kits/PhysicsKit/NxMaterial.h"

// How two touching shapes' materials make one contact's friction and restitution: each value by
// the stronger of the two combine modes (average, then min, then multiply, then max).
float NxCombineMaterialValue(float a, NxCombineMode modeA, float b, NxCombineMode modeB);

// Has the simulation library ask the kit for every new contact point's friction and restitution,
// from the kit materials of the two shapes that touch. Installed once by the first scene.
void NxInstallMaterialCombining();
