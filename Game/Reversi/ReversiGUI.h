#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The tap handler of the older scene set-up: the first finger's press becomes "OnMouseDown" on
// the object under it, as the camera script of the Reversi scene sends it. Its immediate-mode
// GUI pass draws nothing.
struct ReversiGUI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiGUI, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
};
