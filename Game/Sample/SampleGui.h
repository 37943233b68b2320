#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's GUI: at Start it builds "UI Root" with a GUI manager and one button,
// "Play Button", over the whole GUI, and binds the button's click to its own OnPlayClicked. The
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
