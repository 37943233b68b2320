#pragma once

#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/BehaviourManager.h"

class MonoBehaviour;
class Object;
struct ObjectGUIState;

// The lists through which cameras and the immediate-mode GUI reach scripts, and the hooks by
// which the camera and audio modules learn about a script joining and leaving. The rendering,
// GUI and audio modules read and fill these; without them the lists are only kept.

// Scripts with OnGUI, in joining order; the GUI dispatcher calls MonoBehaviour::DoGUI on them.
BehaviourList& GetGUIBehaviours();
// The immediate-mode GUI's pass over the scripts: MonoBehaviour::DoGUI on each behaviour of
// the GUI list in joining order (layout and skin mode 0 for those that switched GUI layout
// off), until one uses the event; whether one did. A layout pass only reaches the behaviours
// that lay out.
bool DoGUIOnScriptBehaviours(int32_t skinMode, bool layoutPassOnly = false);
// Scripts with OnRenderObject, in joining order; the camera registry calls
// MonoBehaviour::CallRenderObject on them after rendering.
BehaviourList& GetRenderObjectBehaviours();

struct ScriptBehaviourSeams
{
    // A script with OnRenderImage joined or left: the camera of its game object adds or
    // removes its image filter.
    void (*imageFilterJoined)(MonoBehaviour& behaviour);
    void (*imageFilterLeft)(MonoBehaviour& behaviour);
    // The audio module's custom filter that feeds a script's OnAudioFilterRead: made on first
    // use, freed with the behaviour; its DSP (made when `create` is set, else only answered);
    // the DSP's bypass while the script is not running. Without the module: no filter, DSP 0.
    void* (*createAudioFilter)(MonoBehaviour& behaviour);
    void (*destroyAudioFilter)(void* filter);
    void* (*audioFilterDSP)(void* filter, bool create);
    void (*setAudioDSPBypass)(void* dsp, bool bypass);
    // The immediate-mode GUI around a script's OnGUI: the behaviour's own state becomes current
    // (the event's clip state pushed); ending pops it, or clears it after an exception; the type
    // of the current event (12: used).
    void (*beginGUIState)(MonoBehaviour& behaviour, ObjectGUIState& state);
    void (*endGUIState)(MonoBehaviour& behaviour, bool afterException);
    int32_t (*currentGUIEventType)();
    // The managed Collision (3D physics) or Collision2D (2D physics) built from the native
    // collision a message carries; without physics the handler receives null.
    ScriptingObject (*convertCollision)(void* nativeCollision);
    ScriptingObject (*convertCollision2D)(void* nativeCollision);
};

// The networking layer's hook for script methods that remote calls may run: the script manager
// hands it, once its assemblies are loaded, the name of every method carrying the "RPC"
// attribute (a name may come more than once), so that a call of that name is known before it
// arrives. Set later than the assemblies are loaded, it is handed the names at once.
using RegisterRPCNameCallback = void (*)(const char* name);
void SetRegisterRPCNameCallback(RegisterRPCNameCallback callback);
RegisterRPCNameCallback GetRegisterRPCNameCallback();

// The GUI event type of an event that a control used.
constexpr int32_t kGUIEventUsed = 12;

// The image-filter step of a camera: the filters of the scripts with OnRenderImage on its game
// object, run in order from the source to the destination render texture.
using ImageFilterCallback = void (*)(Object* behaviour, Object* source, Object* destination);
struct ImageFilter
{
    Object* behaviour;
    ImageFilterCallback render;
    // The script's OnRenderImage carries ImageEffectTransformsToLDR / ImageEffectOpaque.
    bool transformsToLDR;
    bool opaque;
};
// The filter a script with OnRenderImage hands the camera of its game object.
ImageFilter MakeScriptImageFilter(MonoBehaviour& behaviour);

// Null members stand for doing nothing.
void SetScriptBehaviourSeams(const ScriptBehaviourSeams& seams);
const ScriptBehaviourSeams& GetBehaviourListSeams();
