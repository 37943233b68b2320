#pragma once
// Row routines written out for the common packed layouts: conversions between the built-in
// descriptors (with and without nearest scaling) and bilinear filtering of one layout.

#include "Runtime/Textures/Image/BlitContext.h"

// The converter from one built-in layout to another; null for I8 or equal layouts.
BlitRowRoutine GetFastConvertRoutine(int sourceBuiltin, int destinationBuiltin, bool scaled);
// The bilinear filter of a built-in layout; null for I8 and RGB332, which take the generic one.
BlitRowRoutine GetFastBilinearRoutine(int builtin);
