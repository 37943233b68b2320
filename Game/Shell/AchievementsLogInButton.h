#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// A button that signs in to the game-services platform at once.
namespace Game
{
struct AchievementsLogInButton : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AchievementsLogInButton, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, click)
};
} // namespace Game
