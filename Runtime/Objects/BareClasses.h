#pragma once

#include "Runtime/Objects/ClassType.h"

// Names for the classes that are still bare (see ClassType.h) and whose every ancestor is an
// object-model class; the script runtime names the bare classes below its TextAsset. Each line
// goes when its class gets a definition of its own; none is left.
