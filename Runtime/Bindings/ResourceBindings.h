#pragma once

// The native side of script resource loading: Resources.Load by path and type, the built-in
// resources by type and name, and the queued unloading of unused assets.
// Add it with AddInternalCallRegistration before the runtime starts.
void RegisterResourceBindings();
