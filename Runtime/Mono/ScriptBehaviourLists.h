#pragma once

#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/BehaviourManager.h"

class MonoBehaviour;

// The lists through which cameras and the immediate-mode GUI reach scripts, and the hooks by
// which the camera and audio modules learn about a script joining and leaving. The rendering,
// GUI and audio modules read and fill these; without them the lists are only kept.

// Scripts with OnGUI, in joining order; the GUI dispatcher calls MonoBehaviour::DoGUI on them.
BehaviourList& GetGUIBehaviours();
// Scripts with OnRenderObject, in joining order; the camera registry calls
// MonoBehaviour::CallRenderObject on them after rendering.
BehaviourList& GetRenderObjectBehaviours();

struct ScriptBehaviourSeams
{
    // A script with OnRenderImage joined or left: the camera of its game object adds or
    // removes its image filter.
    void (*imageFilterJoined)(MonoBehaviour& behaviour);
    void (*imageFilterLeft)(MonoBehaviour& behaviour);
    // The audio module bypasses the script's OnAudioFilterRead filter while it is not running.
    void (*audioFilterBypass)(MonoBehaviour& behaviour, bool bypass);
    // The managed Collision (3D physics) or Collision2D (2D physics) built from the native
    // collision a message carries; without physics the handler receives null.
    ScriptingObject (*convertCollision)(void* nativeCollision);
    ScriptingObject (*convertCollision2D)(void* nativeCollision);
};

// Null members stand for doing nothing.
void SetScriptBehaviourSeams(const ScriptBehaviourSeams& seams);
const ScriptBehaviourSeams& GetBehaviourListSeams();
