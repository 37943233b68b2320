#include "Runtime/Objects/ObjectModelClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassType.h"

void RegisterObjectModelClasses()
{
    AddClassCallbacksOfAll<EditorExtension, GameObject, Component, LevelGameManager, Transform, GlobalGameManager,
                           Behaviour, GameManager, Pipeline, TagManager, DelayedCallManager, NamedObject>();
}
