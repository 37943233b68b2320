#pragma once

#include "Kits/Lintra/LintraCorlib.h"

// The names of the board creature's animator parameters, made once: the tiles set some of them
// every frame and the gameplay controller after every move, so no call makes a new text.
struct ReversiCreatureParameters
{
    lintra::String* isPlayer;
    lintra::String* isEnemy;
    lintra::String* isBlank;
    lintra::String* enemyWonGame;
    lintra::String* playerWonGame;
    lintra::String* isFrozen;
    lintra::String* blankHasGem;
    lintra::String* blankHasFlag;
    lintra::String* blankIsSelectable;
    lintra::String* gemTaken;
    lintra::String* startOfGameplay;
    lintra::String* makeDefault;
    lintra::String* minionClicked;
    // The idle trigger: "playIdle" followed by its number.
    lintra::String* playIdle1;
};

const ReversiCreatureParameters& CreatureParameters();
