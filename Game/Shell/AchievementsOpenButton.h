#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The achievements button of the start screen: the platform's list when signed in, else the
// sign-in panel.
namespace Game
{
struct AchievementsOpenButton : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AchievementsOpenButton, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, click)
};
} // namespace Game
