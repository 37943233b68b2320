#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The localisation table's text form, as plain data: its field rules, the table built from a
// whole text, and the writer that makes texts the rules read back (fixtures, fuzz seeds, data).
namespace Game
{
// Where one field's text lies in its line (before doubled quotes are made single).
struct CsvField
{
    int32_t start = 0;
    int32_t length = 0;
};

// The fields of one line, in order. Each field is one of: empty, when the next character is a
// comma, carriage return or line feed; the text between double quotes holding at least one
// character, where two quotes stand for one; or an unquoted run up to the next comma, carriage
// return or line feed. A comma after a field belongs to it, so a trailing comma adds no field,
// while a carriage return or line feed makes an empty field and is passed over. Every position
// of a line begins a field, so a line is always split to its end.
void SplitCsvFields(std::u16string_view line, std::vector<CsvField>& fields);

// Every pair of double quotes in the text made one.
std::u16string UndoubleQuotes(std::u16string_view text);

// A table indexed [column, line]: width + 1 columns (width being the most fields on any line)
// and line count + 1 lines, the text split on line feeds. A cell no field reached has no text.
struct CsvTable
{
    int32_t columns = 0;
    int32_t lines = 0;
    std::vector<std::optional<std::u16string>> cells; // cells[line * columns + column]

    const std::optional<std::u16string>& At(int32_t column, int32_t line) const { return cells[line * columns + column]; }
};

CsvTable BuildCsvTable(std::u16string_view text);

// One line of the table's text from its fields, such that the field rules give them back: a
// field holding a comma, a double quote or a carriage return is written in double quotes with
// its quotes doubled, and an empty last field as a carriage return (a trailing comma would add
// no field, and two quotes read as one quote). Fields hold no line feed: the text is split on
// line feeds before its lines are.
std::string WriteCsvLine(const std::vector<std::string>& fields);
// Lines joined by line feeds, without a final one.
std::string WriteCsvTable(const std::vector<std::vector<std::string>>& rows);
} // namespace Game
