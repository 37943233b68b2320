#pragma once

#include <string>

// Seeds of the cloth reader (folder/cloth_read): interactive and skinned cloths and cloth
// renderers as the engine writes them.
bool WriteClothSeeds(const std::string& folder);
