#pragma once

// Points the object model's script-component seam (script assets, script components, managed
// classes and wrappers) at the script runtime bridge.
void InstallScriptComponentRuntimeFunctions();

