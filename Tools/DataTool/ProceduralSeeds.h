#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The procedural sample's file: a package of two prototypes, a material of each and their
// output textures (path IDs as ProceduralAssets::Write gives them).
std::vector<uint8_t> WriteProceduralSample();
// Seeds of the procedural-texture drivers: packages (folder/procedural_package), linked
// binaries (folder/procedural_linked_binary) and the three classes' objects
// (folder/substance_archive_read, procedural_material_read, procedural_texture_read).
bool WriteProceduralSeeds(const std::string& folder);
