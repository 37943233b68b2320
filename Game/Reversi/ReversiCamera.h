#pragma once

#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

struct ReversiDFGUI;
struct ReversiPopupManager;

// On the Reversi scene's main camera: the first finger of a touch becomes a tap on the board (the
// play button of an open objective or special-potion popup is pressed, and the square under the
// finger hears "OnMouseDown"), and the camera's orthographic size follows the screen's shape so
// that the board fits tall phones.
struct ReversiCamera : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiCamera, KestoEngine::MonoBehaviour)

    // The sizes for a screen exactly 1.5 times as tall as wide, and for one from 1.7125.
    static constexpr float kThreeByTwoSize = 6.2f;
    static constexpr float kTallSize = 7.4f;
    static constexpr float kTallRatio = 1.7125f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, dfb_objectivePlayButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, dfb_specialPotPlayButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_updateCamera)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiDFGUI*, rdfgui_GUIController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiPopupManager*, rpm_popupController)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TouchInput)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateCamera)
};

// Casts the ray from the main camera through the screen point into the scene's colliders (every
// layer but "Ignore Raycast") and sends "OnMouseDown" to the object hit; false when nothing is hit.
bool SendTapThroughMainCamera(KestoEngine::Vector2 screenPoint);
