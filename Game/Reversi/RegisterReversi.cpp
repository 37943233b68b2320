#include "Game/Reversi/RegisterReversi.h"

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiLevelLoader.h"

void RegisterReversi()
{
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(static_cast<ReversiBoard* (*)()>(&ReversiBoard::New)),
        reinterpret_cast<void*>(&ReversiAI::New),
        reinterpret_cast<void*>(&ReversiLevelLoader::New),
    };
    (void)s_Units;
}
