#include "Game/Shell/TextGrid.h"

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(TextGrid, "Assembly-CSharp.dll", "", "TextGrid", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

TextGrid* TextGrid::New(int32_t columns, int32_t lines)
{
    auto* grid = lintra::New<TextGrid>(&lintra::ClassStorage<TextGrid>());
    grid->columns = columns;
    grid->lines = lines;
    grid->cells = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(),
                                                      static_cast<intptr_t>(columns) * lines);
    return grid;
}

int32_t TextGrid::GetLength(int32_t dimension)
{
    if (dimension == 0)
        return columns;
    if (dimension == 1)
        return lines;
    lintra::Raise(lintra::ExceptionKind::IndexOutOfRange, "Index was outside the bounds of the array.");
}

lintra::String* TextGrid::Get(int32_t column, int32_t line)
{
    if (!Contains(column, line))
        lintra::Raise(lintra::ExceptionKind::IndexOutOfRange, "Index was outside the bounds of the array.");
    return cells->Elements()[static_cast<intptr_t>(line) * columns + column];
}

void TextGrid::Set(int32_t column, int32_t line, lintra::String* value)
{
    if (!Contains(column, line))
        lintra::Raise(lintra::ExceptionKind::IndexOutOfRange, "Index was outside the bounds of the array.");
    cells->Elements()[static_cast<intptr_t>(line) * columns + column] = value;
}
} // namespace Game
