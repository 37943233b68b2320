#pragma once

// The native side of script layer names: the tag registry's 32 layer names both ways.
// Add it with AddInternalCallRegistration before the runtime starts.
void RegisterLayerBindings();
