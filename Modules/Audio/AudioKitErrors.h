#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

// A failed kit call logged as an error with the kit's text alone; nothing for kOK.
void LogKitError(AudioKit::Result result);
