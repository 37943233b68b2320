#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The daily-login screen's controller; its issue gives the screen. The confirm button hands the
// gift-potion check back to the game state.
namespace Game
{
struct DailyLoginManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DailyLoginManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HandleScreenOkayClick)
};
} // namespace Game
