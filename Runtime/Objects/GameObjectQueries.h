#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

// Read-only searches over game objects and their hierarchies. Component lists are walked in
// list order, children in child order. Main thread only.

// The first component of exactly the class on the game object, else on each ancestor's game
// object, nearest first; null without a transform.
Component* FindComponentInParents(GameObject& gameObject, int32_t classID);
// Pre-order over the hierarchy: each game object that is active in the hierarchy (or every one
// with includeInactive) adds its components whose class derives from the class.
void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int32_t classID,
                             DynamicArray<Component*>& result);
// Pre-order over the hierarchy regardless of activity; only components of exactly the class.
void CollectComponentsOfExactClass(GameObject& gameObject, int32_t classID, DynamicArray<Component*>& result);

// For a class other than the script component, the first component derived from it. For the
// script component, the first one whose script class is the script's class or derives from
// it; null without a script or when the script has no class.
Component* FindComponentWithScript(GameObject& gameObject, int32_t classID, MonoScript* script);

// The active, tagged game objects whose tag is the tag ID, in the active list's order; tag 0
// ("Untagged") therefore finds nothing.
void FindGameObjectsWithTag(int32_t tagID, std::vector<GameObject*>& result);
// The tag ID of a name; an unknown name raises "Tag: %s is not defined!" and answers -1.
int32_t TagFromName(const std::string& name);
int32_t TagFromScriptingString(ScriptingObjectPtr string);

// To every game object active in the hierarchy, by ascending instance ID. Receivers destroyed
// or deactivated by earlier handlers are skipped; game objects created meanwhile are not visited.
void SendMessageToAllActiveGameObjects(const MessageDefinition& message, const MessagePayload& data);

// "name (type)", or "null".
std::string GetObjectDescription(const Object* object);
