#pragma once

#include "ScriptingAPI/Core/Object.h"

// The managed bases of engine components and script assets. Their members arrive with the
// managed engine API; the script runtime needs the classes and their derivation.
namespace KestoEngine
{
struct Component : Object
{
    LINTRA_OBJECT(Component, Object)
    void ctor();
};

struct Behaviour : Component
{
    LINTRA_OBJECT(Behaviour, Component)
    void ctor();
};

struct MonoBehaviour : Behaviour
{
    LINTRA_OBJECT(MonoBehaviour, Behaviour)
    void ctor();
};

struct ScriptableObject : Object
{
    LINTRA_OBJECT(ScriptableObject, Object)
    void ctor();
};

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkEngineObjectClasses();
} // namespace KestoEngine
