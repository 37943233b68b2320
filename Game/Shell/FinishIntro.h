#pragma once

#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// A button's script that leaves a cut scene for the world map.
namespace Game
{
struct FinishIntro : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FinishIntro, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToWorldScene)
};
} // namespace Game
