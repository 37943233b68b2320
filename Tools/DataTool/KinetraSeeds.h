#pragma once

#include <string>

// Seeds of the animator constants' reader, written to folder/kinetra_constant_read: the first
// byte chooses the record (0 controller, 1 avatar), the rest is a stream of our writer.
bool WriteKinetraConstantSeeds(const std::string& folder);
