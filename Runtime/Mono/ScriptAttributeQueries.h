#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <vector>

// The class attributes that govern adding script components, read through the managed
// AttributeHelperEngine of the common-class table. Without the table (no script manager yet)
// nothing is required and nothing is forbidden.

// The types the script class of the type object requires, in the helper's order, null
// entries kept (the caller skips them).
void GetScriptRequiredComponents(ScriptingObject typeObject, std::vector<ScriptingObject>& requiredTypes);
// The class of the script's base chain that forbids a second component of its kind, or null.
ScriptingClass GetScriptParentTypeDisallowingMultipleInclusion(ScriptingObject typeObject);
// Whether the script class runs in edit mode.
bool CheckScriptIsEditorScript(ScriptingObject typeObject);
