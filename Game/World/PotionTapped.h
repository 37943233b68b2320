#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

struct dfControl;
struct dfMouseEventArgs;

namespace Game
{
struct WorldManager;

// On each potion button of the world's HUD ("Potion 2" for special potion 2): a click starts an
// analysis filed under that potion, without a game.
struct PotionTapped : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PotionTapped, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, tapped)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
