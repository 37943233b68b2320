#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The world map's controller on "World Manager"; the world map's issue fills it.
namespace Game
{
struct WorldManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WorldManager, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openPopUpWithID, lintra::String* popupID)
};
} // namespace Game
