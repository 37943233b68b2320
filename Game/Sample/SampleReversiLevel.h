#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's Reversi script: at Start it loads a level through the game's level
// loader (Resources.Load of the level's text asset) and logs its objective and its pieces.
namespace Sample
{
struct ReversiLevelReader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiLevelReader, KestoEngine::MonoBehaviour)

    static constexpr int32_t kLevel = 1;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};

void LinkSampleReversiLevel();
} // namespace Sample
