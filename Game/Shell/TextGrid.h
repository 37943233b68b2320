#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// A two-dimensional array of texts indexed [column, line] (the managed string[,] of the
// localisation table). A cell no one set holds null.
namespace Game
{
struct TextGrid : lintra::Object
{
    LINTRA_OBJECT(TextGrid, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, columns)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, lines)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<lintra::String*>*, cells)

    static TextGrid* New(int32_t columns, int32_t lines);
    // The length along dimension 0 (columns) or 1 (lines).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetLength, int32_t dimension)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, Get, int32_t column, int32_t line)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Set, int32_t column, int32_t line, lintra::String* value)
    bool Contains(int32_t column, int32_t line) const
    {
        return column >= 0 && column < columns && line >= 0 && line < lines;
    }
};
} // namespace Game
