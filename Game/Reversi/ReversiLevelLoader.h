#pragma once

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiVector2.h"

// Reads a level file into a new board, the objective and the key positions, and hands the
// computer player its tuning values.
struct ReversiLevelLoader : lintra::Object
{
    LINTRA_OBJECT(ReversiLevelLoader, lintra::Object)

    lintra::ArrayOf<lintra::String*>* s_loadedLevelString;
    ReversiBoard* rb_loadedLevelBoard;
    char16_t c_objectiveMode;
    int32_t i_objectiveTarget;
    lintra::List<ReversiVector2>* vL_keyPositions;
    ReversiAI* rai_AIController;

    static ReversiLevelLoader* New();
    // The scene lookup of "AIController" waits for the scene layer; the computer player is given.
    void Awake(ReversiAI* computerPlayer);
    bool LoadLevel(int32_t level);
    ReversiBoard* GetLevel() { return rb_loadedLevelBoard; }
    char16_t GetObjectiveMode() { return c_objectiveMode; }
    int32_t GetObjectiveTarget() { return i_objectiveTarget; }
    lintra::List<ReversiVector2>* GetKeyPositions() { return vL_keyPositions; }
    static int32_t ConvertCharacter(char16_t c);
};
