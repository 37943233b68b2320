#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's GUI: at Start it builds "UI Root" with a GUI manager, its GUI camera,
// an atlas generated in code (a framed panel, a button in two states and a star) and the GUI
// font; under it a "Status Panel" holding the "Status Label" and a "Star" sprite, and the "Play
// Button" in the GUI's bottom-right corner (400, 840 to 640, 960 of the 640 x 960 GUI), whose
// click is bound to its own OnPlayClicked, which counts the clicks into the status label. The
// button's reporter logs the press (with the frame's touch count, which still holds the press),
// the release and the click; OnPlayClicked logs the bound call with the frame it came in. Over
// every frame its OnGUI also draws an immediate-mode label and button near the screen's bottom
// left with the built-in skin (on screens at least 200 pixels high); a click on that button is
// logged with its frame.
namespace Sample
{
struct GuiDemo : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GuiDemo, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, plays)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfLabel*, statusLabel)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnPlayClicked, dfControl* control, dfMouseEventArgs* args)
};

struct GuiButtonReporter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GuiButtonReporter, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseDown, dfControl* control, dfMouseEventArgs* args)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseUp, dfControl* control, dfMouseEventArgs* args)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnClick, dfControl* control, dfMouseEventArgs* args)
};

void LinkSampleGui();
} // namespace Sample
