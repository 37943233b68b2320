#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/GuiKit/dfControl.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The analysis info page ("AnalysisInfoPage", opened from the thanks panel) and two small scene
// components around the analysis.
namespace Game
{
struct GameManager;

// Fills the page's title and its rich-text body from the localisation table and puts the link's
// button over the body's link line once the body is laid out.
struct InfoManagerAnalysis : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(InfoManagerAnalysis, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, LateUpdateGILinkButton)
};

// The info page's way out: back to the world when the analysis came from it, else on to Reversi.
struct ExitAnalysisInfoScene : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ExitAnalysisInfoScene, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ExitScene)
};

struct FinishAnalysis : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FinishAnalysis, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToReversiScene)
};

// Pins its control 50 units above the bottom of the screen on the first frame it is visible.
struct MicroscopeButtonPosition : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MicroscopeButtonPosition, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfControl*, dfc_theElement)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_doneOnce)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RepositionButton)
};
} // namespace Game
