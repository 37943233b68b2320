#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The world's popup catalogue on "World Manager", opened by identifier; the world popups'
// issue fills it. Until then an opened popup is only logged.
namespace Game
{
struct WorldPopUpManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WorldPopUpManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openPopUpWithID, lintra::String* popupID)
};
} // namespace Game
