#pragma once

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiBoard.h"
#include "ScriptingAPI/Math/Vector2.h"

// The component on "LevelController": reads a level file into a new board, the objective and
// the key positions, and hands the computer player on "AIController" its tuning values.
struct ReversiLevelLoader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiLevelLoader, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<lintra::String*>*, s_loadedLevelString)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiBoard*, rb_loadedLevelBoard)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, char16_t, c_objectiveMode)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_objectiveTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<KestoEngine::Vector2>*, vL_keyPositions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAI*, rai_AIController)

    // A loader outside any scene (tools and tests), given its computer player by UseComputerPlayer.
    static ReversiLevelLoader* New();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    // What Awake does with the computer player it found (null when the scene has none).
    void UseComputerPlayer(ReversiAI* computerPlayer);
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, LoadLevel, int32_t level)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, ReversiBoard*, GetLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, char16_t, GetObjectiveMode)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetObjectiveTarget)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::List<KestoEngine::Vector2>*, GetKeyPositions)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, ConvertCharacter, char16_t c)
};
