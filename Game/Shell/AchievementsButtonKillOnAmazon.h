#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// On achievements buttons of builds for a store without the game-services platform, where it
// would remove them; this build has the platform, so it leaves them.
namespace Game
{
struct AchievementsButtonKillOnAmazon : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AchievementsButtonKillOnAmazon, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};
} // namespace Game
