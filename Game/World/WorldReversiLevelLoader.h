#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

namespace Game
{
// Reads a Reversi level file only as far as its objective mode, the first character of its
// first line ('1' to '5').
struct WorldReversiLevelLoader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WorldReversiLevelLoader, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_objectiveMode)

    // The objective mode of level `levelProgress`; 0 for a missing or unreadable file or one whose
    // first character is no digit above 0.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, LoadLevel, int32_t levelProgress)
    // The objective mode a level file's text starts with (0 when none).
    static int32_t ObjectiveModeOf(const std::string& text);
};
} // namespace Game
