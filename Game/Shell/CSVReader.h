#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The localisation table on the game state's object; the localisation issue fills it.
namespace Game
{
struct CSVReader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CSVReader, KestoEngine::MonoBehaviour)

    static CSVReader* instance;

};
} // namespace Game
