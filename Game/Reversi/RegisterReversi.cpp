#include "Game/Reversi/RegisterReversi.h"

#include "Game/Reversi/ReversiBoard.h"

void RegisterReversi()
{
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(static_cast<ReversiBoard* (*)()>(&ReversiBoard::New)),
    };
    (void)s_Units;
}
