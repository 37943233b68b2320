#pragma once

#include <string>

// Seeds of the Animator component's reader (folder/animator_read): the reset animator, its
// update and culling modes and the optimized form, modes out of range, references set, and one
// cut short.
bool WriteAnimatorSeeds(const std::string& folder);
