#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The player's rank on the world HUD; the rank's issue fills it.
namespace Game
{
struct RankManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RankManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

};
} // namespace Game
