#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The social-network glue. So far it answers the login state and logs what the popups ask of
// it; the logins and posts come with its own work.
namespace Game
{
struct FBManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FBManager, KestoEngine::MonoBehaviour)

    static FBManager* instance;

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, isLoggedIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ConnectToggle)
    // An achievement post; `s` is the achievement's display name.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendAchievementToWall, lintra::String* s, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shareAppOnFaceBook)
};
} // namespace Game
