#pragma once

// The engine side of KestoEngine.ScriptableObject: script objects made by name, by type, or
// with the managed constructor.
void RegisterScriptableObjectBindings();
