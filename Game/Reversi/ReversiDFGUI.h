#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;

// The Reversi HUD on "GUIController". Its panels and buttons come with the HUD's own work; so far
// its start begins play (the player's turn, the first check for moves and the potion
// introductions) and it holds the flags the turns wait on.
struct ReversiDFGUI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiDFGUI, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_objectivePopupShowing)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_rockQuibTutorialSeen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_secondRockQuibTutorialSeen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_rockQuibTutorialsShown)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetPotionOne)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowRockQuibTutorial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowSecondRockQuibTutorial)
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
