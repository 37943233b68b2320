#pragma once

// Points the object model's seam to the managed runtime (wrapper fields, GC handles, the
// null-reference raise) at the Lintra runtime.
void InstallObjectModelRuntimeFunctions();
