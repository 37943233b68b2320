#pragma once

// Points the object model's script-component seam (script assets, script components, managed
// classes and wrappers) and the awake queue's script execution order at the script runtime bridge.
void InstallScriptComponentRuntimeFunctions();

