#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

// Engine services the internal calls offer scripts on top of the wrappers: messages by name
// to the scripts of a game object, scripted destruction, the creation of scriptable objects
// and the search for all objects of a type.

class GameObject;
class Object;

// Calls the named method of every script of an active game object, passing the argument when
// the method takes one; stops when a receiver destroys the game object. Answers whether any
// receiver was found.
bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObject argument);
// The method in the class or, unless flag 8 is set, its nearest base that has it.
ScriptingMethod FindMethodInHierarchy(ScriptingClass klass, const char* name, int flags);

// With no delay the behaviours concerned stop at once; destruction follows through the
// delayed calls.
void DestroyObjectFromScripting(Object* object, float delaySeconds);
void DestroyImmediateFromScripting(Object* object);

// The script instance of a new scriptable object, or null (with the logged reason).
ScriptingObject CreateScriptableObjectFromType(ScriptingObject type);
ScriptingObject CreateScriptableObjectFromName(const char* className);
// For a scriptable object made with `new` in a script: warns and gives it its native object.
void ConnectNewScriptableObject(ScriptingObject wrapper);

// The wrappers of all live, active, non-asset objects of the type, in ascending instance-ID
// order; null (with an error) for an unusable type.
ScriptingArray FindObjectsOfType(ScriptingObject type);
