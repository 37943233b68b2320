#pragma once

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiVector2.h"

// Reads a level file into a new board, the objective and the key positions, and hands the
// computer player its tuning values.
struct ReversiLevelLoader : lintra::Object
{
    LINTRA_OBJECT(ReversiLevelLoader, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<lintra::String*>*, s_loadedLevelString)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiBoard*, rb_loadedLevelBoard)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, char16_t, c_objectiveMode)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_objectiveTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<ReversiVector2>*, vL_keyPositions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAI*, rai_AIController)

    static ReversiLevelLoader* New();
    // The scene lookup of "AIController" waits for the scene layer; the computer player is given.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake, ReversiAI* computerPlayer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, LoadLevel, int32_t level)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, ReversiBoard*, GetLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, char16_t, GetObjectiveMode)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetObjectiveTarget)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::List<ReversiVector2>*, GetKeyPositions)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, ConvertCharacter, char16_t c)
};
