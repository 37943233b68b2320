#pragma once

#include <string>

// Seeds of the 2D joint reader (folder/planar_joint_read): each joint class reset, with its
// motors and limits set, and with numbers its consistency check mends.
bool WritePlanarJointSeeds(const std::string& folder);
