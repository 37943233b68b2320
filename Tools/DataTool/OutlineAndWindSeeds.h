#pragma once

#include <string>

// Seeds of the sprite outline driver (folder/sprite_outline: a header of region size and
// parameters, then alpha bytes) and of the wind zone reader (folder/wind_zone_read).
bool WriteSpriteOutlineSeeds(const std::string& folder);
bool WriteWindZoneSeeds(const std::string& folder);
