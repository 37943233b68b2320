#include "Game/Shell/CsvTable.h"

#include <algorithm>

namespace Game
{
namespace
{
constexpr char16_t kQuote = u'"';

bool EndsUnquotedField(char16_t c)
{
    return c == u',' || c == u'\r' || c == u'\n';
}

// The quoted form: an opening quote, then as many characters as possible where a doubled quote
// counts as one character, then a closing quote. When the run of characters ends at the end of
// the line instead of at a single quote, the form falls back to the last doubled quote of the
// run, whose first half closes the field. Sets the field and its end, or answers false.
bool MatchQuotedField(std::u16string_view line, size_t open, CsvField& field, size_t& end)
{
    size_t position = open + 1;
    size_t lastDoubledQuote = std::u16string_view::npos;
    while (position < line.size())
    {
        if (line[position] != kQuote)
        {
            ++position;
            continue;
        }
        if (position + 1 < line.size() && line[position + 1] == kQuote)
        {
            lastDoubledQuote = position;
            position += 2;
            continue;
        }
        break;
    }
    size_t close = position;
    if (close >= line.size())
    {
        // A closed field holds at least one character.
        if (lastDoubledQuote == std::u16string_view::npos || lastDoubledQuote == open + 1)
            return false;
        close = lastDoubledQuote;
    }
    else if (close == open + 1)
    {
        return false;
    }
    field.start = static_cast<int32_t>(open + 1);
    field.length = static_cast<int32_t>(close - open - 1);
    end = close + 1;
    return true;
}
} // namespace

void SplitCsvFields(std::u16string_view line, std::vector<CsvField>& fields)
{
    fields.clear();
    size_t position = 0;
    while (position < line.size())
    {
        const char16_t c = line[position];
        CsvField field;
        size_t end = position;
        if (EndsUnquotedField(c))
        {
            // An empty field; a comma after it is its own, other enders are passed over.
            field.start = static_cast<int32_t>(position);
            end = position + 1;
        }
        else if (c == kQuote && MatchQuotedField(line, position, field, end))
        {
            if (end < line.size() && line[end] == u',')
                ++end;
        }
        else
        {
            while (end < line.size() && !EndsUnquotedField(line[end]))
                ++end;
            field.start = static_cast<int32_t>(position);
            field.length = static_cast<int32_t>(end - position);
            if (end < line.size() && line[end] == u',')
                ++end;
        }
        fields.push_back(field);
        position = end;
    }
}

std::u16string UndoubleQuotes(std::u16string_view text)
{
    std::u16string single;
    single.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        single.push_back(text[i]);
        if (text[i] == kQuote && i + 1 < text.size() && text[i + 1] == kQuote)
            ++i;
    }
    return single;
}

CsvTable BuildCsvTable(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (;;)
    {
        const size_t feed = text.find(u'\n', start);
        lines.push_back(text.substr(start, feed == std::u16string_view::npos ? std::u16string_view::npos : feed - start));
        if (feed == std::u16string_view::npos)
            break;
        start = feed + 1;
    }
    std::vector<std::vector<CsvField>> fieldsOfLines(lines.size());
    size_t width = 0;
    for (size_t y = 0; y < lines.size(); ++y)
    {
        SplitCsvFields(lines[y], fieldsOfLines[y]);
        width = std::max(width, fieldsOfLines[y].size());
    }
    CsvTable table;
    table.columns = static_cast<int32_t>(width + 1);
    table.lines = static_cast<int32_t>(lines.size() + 1);
    table.cells.resize(static_cast<size_t>(table.columns) * static_cast<size_t>(table.lines));
    for (size_t y = 0; y < lines.size(); ++y)
    {
        for (size_t x = 0; x < fieldsOfLines[y].size(); ++x)
        {
            const CsvField& field = fieldsOfLines[y][x];
            table.cells[y * table.columns + x] = UndoubleQuotes(lines[y].substr(field.start, field.length));
        }
    }
    return table;
}

std::string WriteCsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const std::string& field = fields[i];
        if (i > 0)
            line += ',';
        if (field.find_first_of(",\"\r") == std::string::npos)
        {
            line += field;
            continue;
        }
        line += '"';
        for (char c : field)
        {
            line += c;
            if (c == '"')
                line += '"';
        }
        line += '"';
    }
    if (!fields.empty() && fields.back().empty())
        line += '\r';
    return line;
}

std::string WriteCsvTable(const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (i > 0)
            text += '\n';
        text += WriteCsvLine(rows[i]);
    }
    return text;
}
} // namespace Game
