#pragma once

#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

// Inside each start-screen panel: carries the panel's button presses to the StartManager on
// "Start Manager". A switch to another panel shows the panel's loading notice and is made in
// this frame's late update, so that the notice is drawn before the panel holding the bridge goes.
namespace Game
{
struct StartManager;

struct StartPanelBridge : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StartPanelBridge, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, startgo)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, StartManager*, sm)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, loading)
    // The StartManager operation the late update makes, by name; empty when none is pending.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, toloadString)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LateUpdate)

    // Deferred switches.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Accessibility)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Credits)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Privacy)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_GameInfo)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_MOXA)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_TermsAndConditions)
    // Switches made at once.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Achievements)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Options)

    // The game's web pages in the system browser.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openURL_termsandconditions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openURL_privacy)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openURL_FAQ)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openURL_Moxa)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openURL_info)

    // A panel's buttons sound as the scene's own do: the start screen's click.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayButtonSound)
    // Developer aid until the world map leads there: straight to the Reversi scene.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToReversiScene)

private:
    void Defer(const char* operation);
};
} // namespace Game
