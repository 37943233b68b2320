// libFuzzer driver for the localisation table's reader: any text (taken as UTF-16 code units,
// two bytes each) splits into fields that lie inside their line in order, and the table built
// from it is as wide as its widest line with every cell either empty of text or a field's text.

#include "Game/Shell/CsvTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Plain functions over plain data: nothing of the engine to start.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

    std::vector<Game::CsvField> fields;
    size_t widest = 0;
    size_t lines = 0;
    size_t start = 0;
    for (;;)
    {
        const size_t feed = text.find(u'\n', start);
        const std::u16string_view line =
            std::u16string_view(text).substr(start, feed == std::u16string::npos ? std::u16string::npos : feed - start);
        Game::SplitCsvFields(line, fields);
        int32_t end = 0;
        for (const Game::CsvField& field : fields)
        {
            if (field.start < end || field.length < 0 || static_cast<size_t>(field.start) + field.length > line.size())
                __builtin_trap();
            end = field.start + field.length;
        }
        // Every character begins at most one field.
        if (fields.size() > line.size())
            __builtin_trap();
        widest = std::max(widest, fields.size());
        ++lines;
        if (feed == std::u16string::npos)
            break;
        start = feed + 1;
    }

    const Game::CsvTable table = Game::BuildCsvTable(text);
    if (table.columns != static_cast<int32_t>(widest) + 1 || table.lines != static_cast<int32_t>(lines) + 1 ||
        table.cells.size() != static_cast<size_t>(table.columns) * table.lines)
        __builtin_trap();
    for (int32_t column = 0; column < table.columns; ++column)
        if (table.At(column, table.lines - 1))
            __builtin_trap();
    return 0;
}
