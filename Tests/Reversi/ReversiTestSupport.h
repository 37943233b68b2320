#pragma once

#include "Game/Reversi/ReversiBoard.h"

#include <string>

// A board from eight rows of text: 'a' green, 'b' grey, 'L' a locked empty square, 'A'/'B' locked
// discs, anything else empty. Counts are recomputed.
inline ReversiBoard* BoardFromRows(const char* const (&rows)[8])
{
    ReversiBoard* board = ReversiBoard::New();
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t column = 0; column < 8; ++column)
        {
            const char c = rows[row][column];
            const int32_t colour = (c == 'a' || c == 'A') ? 1 : (c == 'b' || c == 'B') ? -1 : 0;
            board->SetTileColour(colour, row, column);
            board->SetTileLocked(c == 'A' || c == 'B' || c == 'L', row, column);
        }
    board->UpdateCounts();
    return board;
}

inline std::string RowsOf(ReversiBoard* board)
{
    std::string text;
    for (int32_t row = 0; row < 8; ++row)
    {
        for (int32_t column = 0; column < 8; ++column)
        {
            const int32_t colour = board->GetTileColour(row, column);
            text += colour == 1 ? 'a' : colour == -1 ? 'b' : '.';
        }
        text += '\n';
    }
    return text;
}
