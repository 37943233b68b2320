#pragma once

#include <string>

// Seeds of the 3D physics component reader (folder/physics_component_read): each joint kind,
// the constant force, the character controller and the wheel collider reset and with settings
// the kit refuses or the engine mends, and a cut one.
bool WritePhysicsComponentSeeds(const std::string& folder);
