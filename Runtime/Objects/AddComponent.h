#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"

#include <cstdint>
#include <string>

class Component;
class GameObject;
class Object;

// Adding components at run time: a check that walks the requirements of the new component
// and refuses when a rule forbids it, then the creation of everything collected, required
// components first. Refusals are written into the caller's error text; only the by-name list
// forms and the scripting entry points log. Main thread only.

// One component to create: its class and, for a script component (class 114), its script class.
struct ComponentRequest
{
    int32_t classID;
    ScriptingClassPtr scriptClass;
};

using ComponentRequestList = DynamicArray<ComponentRequest>;

// The component made for the requested class, or null with the reason in the error text.
Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                        std::string& error);

// True when the component may be added. componentsToAdd receives the components to create in
// creation order (the requested one last); pendingComponents every entry accepted so far.
bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                            ComponentRequestList& componentsToAdd, ComponentRequestList& pendingComponents,
                            std::string* error);

// Creates and attaches one component without the rule checks.
Component* ProduceAndAttachComponent(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                     std::string* error);

// Whether the game object may receive a component of the class: none of that class yet (or
// several allowed) and nothing it conflicts with.
bool CanAddComponentOfClass(GameObject& gameObject, int32_t classID);
bool CheckRequiredComponentIsConcrete(GameObject& gameObject, int32_t classID, std::string* error);
// False when the game object already holds a script that the new script class excludes.
bool CheckDisallowMultipleComponent(GameObject& gameObject, ScriptingClassPtr scriptClass,
                                    ScriptingClassPtr& disallowingClass, ScriptingClassPtr& existingClass);
bool ComponentMatchesScriptingClass(Component& component, ScriptingClassPtr klass);

// Accepts names with or without the "KestoEngine." prefix, and script class names.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
// Names up to a null terminator; each failure is logged as an error.
void AddComponentsByNames(GameObject& gameObject, const char* firstClassName, ...);
// A new active game object with the components named, up to a null terminator.
GameObject* CreateGameObjectWithComponents(const char* name, const char* firstClassName, ...);
GameObject* CreateGameObjectWithComponentsAndFlags(const char* name, bool activate, int32_t hideFlags,
                                                   const char* firstClassName, ...);

// Entry points of the internal-call bindings.
GameObject* CreateGameObjectFromScript(const char* name);
ScriptingObjectPtr AddComponentByNameFromScript(GameObject* gameObject, const char* className);
ScriptingObjectPtr AddComponentByTypeFromScript(GameObject* gameObject, ScriptingObjectPtr typeObject);
