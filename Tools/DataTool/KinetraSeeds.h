#pragma once

#include <string>

// Seeds of the animator constants' reader, written to folder/kinetra_constant_read: the first
// byte chooses the record (0 controller, 1 avatar), the rest is a stream of our writer.
bool WriteKinetraConstantSeeds(const std::string& folder);

// Seeds of clip sampling, written to folder/clip_sample: compiled clip constants as our writer
// writes them (the sample walk, a clip of all three curve forms with every option set, one whose
// key stream claims more keys than it holds, and one cut short).
bool WriteClipSampleSeeds(const std::string& folder);
