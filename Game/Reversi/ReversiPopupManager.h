#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The Reversi scene's popups on "PopupController". The popup prefabs come with the popups' own
// work; so far the special-potion introduction only remembers which potion it would show and
// that it is up (the board's taps wait while it is).
struct ReversiPopupManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiPopupManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_specialPotPopupVisible)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_generalPopupVisible)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_specialPotionShown)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowSpecialPotionPopup, int32_t potion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CloseSpecialPotionPopup)
};
