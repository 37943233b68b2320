#pragma once

#include "Kits/AudioKit/Reverb.h"

// The reverb presets shared by reverb filters and reverb zones: 0 (no reverb) to 26 select a
// room; kReverbPresetUser means the component's own settings.
constexpr int kReverbPresetCount = 27;
constexpr int kReverbPresetUser = 27;

// The properties of preset `index` (0 to 26).
const AudioKit::ReverbProperties& GetReverbPreset(int index);
