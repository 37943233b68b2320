#pragma once

#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/GameObject.h"

// The Reversi scene's components find each other by the names of their scene objects.
// The component T of the scene object of that name; null when the object or its component is
// missing, which is said in the log (with the object's name) only when the class name is given, so that one
// component reports a missing controller once and the others stay quiet.
template <class T>
T* FindSceneComponent(const char* objectName, const char* className = nullptr)
{
    const bool report = className != nullptr;
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(objectName));
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (component == nullptr && report)
        Game::GameError(std::string("[Reversi] The scene object \"") + objectName + "\" " +
                        (object == nullptr ? std::string("is missing") : "has no " + std::string(className)));
    return component;
}

// Element `index` of a scene-given array; null when the scene gives fewer (or none).
template <class T>
T* ElementOrNull(lintra::ArrayOf<T*>* array, int32_t index)
{
    return array != nullptr && index >= 0 && index < array->Length() ? array->Elements()[index] : nullptr;
}

// Plays a tween the scene gives; nothing when it gives none.
inline void PlayTween(dfTweenPlayableBase* tween)
{
    if (tween != nullptr)
        tween->Play();
}
