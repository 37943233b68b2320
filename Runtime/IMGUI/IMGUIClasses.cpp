#include "Runtime/IMGUI/IMGUIClasses.h"

#include "Platform/iOS/InputEventQueue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/IMGUI/BuiltinGUISkinContent.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleScriptFields.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
void BeginBehaviourGUI(MonoBehaviour&, ObjectGUIState& objectState)
{
    GetGUIState().BeginOnGUI(objectState);
}

void EndBehaviourGUI(MonoBehaviour&, bool afterException)
{
    if (afterException)
        GetGUIState().ClearAfterException();
    else
        GetGUIState().EndOnGUI();
}

int32_t CurrentGUIEventType()
{
    return static_cast<int32_t>(GetGUIState().GetEventType());
}

void ProcessGUIInputEvents()
{
    GetGUIDispatcher().ProcessInputEvents();
}

bool GUIUsedMouse()
{
    return GetGUIDispatcher().GetMouseUsed();
}

void RepaintGUI()
{
    GetGUIDispatcher().Repaint();
}

// At the frame's end the events the GUI was given are spent.
void ClearGUIInputEvents()
{
    GetInputEventQueue().Clear();
}
} // namespace

void RegisterIMGUIClasses()
{
    AddClassCallbacksOfAll<GUIElement, GUILayer, GUITexture, GUIText>();

    ScriptBehaviourSeams seams = GetBehaviourListSeams();
    seams.beginGUIState = &BeginBehaviourGUI;
    seams.endGUIState = &EndBehaviourGUI;
    seams.currentGUIEventType = &CurrentGUIEventType;
    SetScriptBehaviourSeams(seams);

    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.guiProcessInputEvents = &ProcessGUIInputEvents;
    loop.guiMouseUsed = &GUIUsedMouse;
    loop.guiRepaint = &RepaintGUI;
    loop.clearInputEvents = &ClearGUIInputEvents;
    PlayerStartupHooks& startup = GetPlayerStartupHooks();
    startup.createGUIManager = &CreateGUIManager;
    startup.destroyGUIManager = &DestroyGUIManager;

    SetGUILayerRenderFunction(&DrawCameraGUILayer);
    RegisterGUIStyleScriptFields();
    InstallBuiltinGUISkinContent();
}
