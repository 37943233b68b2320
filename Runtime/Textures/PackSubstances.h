#pragma once

#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceInput;

// Links a list of materials into one shared binary and kit handle; results are left in the
// materials (linked substance, input indices, linked UIDs, flag 0x800 for those that failed).
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
// Creates one shuffled output per texture; 0 or the kit's error code.
int32_t ShuffleOutputs(proceduralkit::LinkerHandle* handle, const std::vector<ProceduralTexture*>& outputs,
                       std::vector<SubstanceInput>& inputs);
// The linker's UID-collision callback for the material being pushed.
void OnLinkerUIDCollision(uint32_t kind, uint32_t previousUID, uint32_t newUID);
