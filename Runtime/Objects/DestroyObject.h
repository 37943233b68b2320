#pragma once

#include <cstdint>
#include <string>

class Component;
class GameObject;
class Object;

// The guarded destruction of engine objects: refusals that would break the object model are
// logged as errors and leave everything as it was.

// Destroys the object now or logs why not. Force skips only the dependency check of a
// component; engine code that removes a component of its own making passes true.
void DestroyObjectChecked(Object* object, bool force);
// Schedules DestroyObjectChecked (object, false) through the delayed-call manager.
void DestroyObjectDelayed(Object* object, float delaySeconds);
// True when no other component of the game object depends on this one; otherwise false
// with the reason in the text (left unchanged when the component is not attached).
bool CanRemoveComponent(Component* component, std::string& error);
// A script component's script class name and " (Script)"; any other component's class name.
std::string GetComponentDisplayName(Component* component);
// The game object, its components and its whole subtree, deleted in post-order in one batch.
void DestroyGameObjectHierarchy(GameObject& gameObject);
