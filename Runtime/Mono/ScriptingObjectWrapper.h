#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

// The managed face of engine objects: one wrapper per native object, made on first demand and
// linked under the object registry's lock, and the mapping of managed classes back to native
// class IDs. GetOrCreateScriptingWrapper (the object model's seam) answers through
// CreateOrGetScriptingWrapper once the runtime functions are installed.

class Object;

// The wrapper of the object, created on demand; null for null, for a script component
// without a script instance and for a class without managed class.
ScriptingObject CreateOrGetScriptingWrapper(Object* object);
// Links the two under the object lock; answers the wrapper linked in the end (another
// thread's when it won the race).
ScriptingObject ConnectScriptingWrapper(ScriptingObject wrapper, Object* object);
// 0 gives null; otherwise the object is resolved (loaded if needed).
ScriptingObject GetOrCreateScriptingWrapperForInstanceID(int32_t instanceID);
// An object, without constructor, of the managed class of the class ID or of its nearest
// base that has one (Object itself only as the starting ID).
ScriptingObject CreateScriptingObjectForClassID(int32_t classID);
// The wrapper kept in the handle slot of a tracked native record, made anew when missing.
ScriptingObject GetOrCreateTrackedReferenceWrapper(ScriptingGCHandle* slot, ScriptingClass klass);
// 114 for script classes, the engine class's ID for engine classes, -1 for others.
int32_t ScriptingClassToClassID(ScriptingClass klass);

// Whether the class is the other, derives from it or implements it; false for nulls.
bool IsClassOrSubclassOf(ScriptingClass klass, ScriptingClass other);
// The managed class of the type object, null for null.
ScriptingClass ScriptingClassOfType(ScriptingObject type);
