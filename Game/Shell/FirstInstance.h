#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

// The managers that live across scene loads keep the first of their kind: it becomes the
// instance and survives the loads, and the copy each later visit of its scene brings destroys
// its own object.
namespace Game
{
template <class Manager>
void KeepFirstInstance(Manager*& instance, Manager* self)
{
    if (instance == nullptr)
    {
        instance = self;
        KestoEngine::Object::DontDestroyOnLoad(self->get_gameObject());
    }
    else if (instance != self)
        KestoEngine::Object::Destroy(self->get_gameObject());
}
} // namespace Game
