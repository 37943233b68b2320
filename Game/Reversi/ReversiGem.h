#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

struct ReversiGameplay;

// A gem's own flight: to the middle of the board, a swell, then up to the HUD, where it goes.
// The game's gems fly by the move animation; this flight is there for a gem that carries it and
// is started (its Start only wires it).
struct ReversiGem : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiGem, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Transform*, targetMiddle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Transform*, targetTop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, v_startPosition)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, GemMoveAnimation)
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
