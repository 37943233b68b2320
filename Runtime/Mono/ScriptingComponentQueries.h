#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <vector>

// The component queries scripts make on a game object: by type (an engine class, a script
// class or an interface), into arrays and lists, and by name. Results are the components'
// wrappers; a script component without a script instance stands as null.

class GameObject;
class Component;

// Null type: System.ArgumentException "Type cannot be null." Inactive game objects are
// searched too.
ScriptingObject ScriptingGetComponentOfType(GameObject& gameObject, ScriptingObject type);
ScriptingObject GetComponentOfClass(GameObject& gameObject, ScriptingClass klass);
// Collects the matching components; answers the element class of a result array: the
// searched class with typedResult, else KestoEngine.Component.
ScriptingClass GetComponentsOfType(GameObject& gameObject, ScriptingObject type, bool typedResult, bool recursive,
                                   bool includeInactive, bool searchParents, std::vector<Component*>& results);
ScriptingArray GetComponentsOfTypeAsArray(GameObject& gameObject, ScriptingObject type, bool typedResult,
                                          bool recursive, bool includeInactive, bool searchParents);
// Fills a managed List<T>; a null list raises System.ArgumentException.
void GetComponentsOfTypeIntoList(GameObject& gameObject, ScriptingObject searchType, ScriptingObject listElementType,
                                 bool recursive, bool includeInactive, bool searchParents, ScriptingObject list);
// An engine component class name, else a script class name.
ScriptingObject GetComponentByName(GameObject& gameObject, const char* name);
