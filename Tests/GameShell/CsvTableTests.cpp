// The localisation table's field rules, checked as one table of lines and against the regular
// expression they stand for; the table built from a whole text; the writer read back.
#include "Game/Shell/CsvTable.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace CsvTableTests
{
namespace
{
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// The fields of a line as the table keeps them (doubled quotes made single).
std::vector<std::string> Fields(const std::string& line)
{
    const std::u16string wide = Wide(line);
    std::vector<Game::CsvField> fields;
    Game::SplitCsvFields(wide, fields);
    std::vector<std::string> texts;
    for (const Game::CsvField& field : fields)
        texts.push_back(Narrow(Game::UndoubleQuotes(std::u16string_view(wide).substr(field.start, field.length))));
    return texts;
}

// The raw field texts by the regular expression itself (ECMAScript has no named groups, so
// the three alternatives are groups 2, 3 and 4). After an empty match the search moves on by
// one character, as the table's expression engine does.
std::vector<std::string> FieldsByExpression(const std::string& line)
{
    static const std::regex expression(R"re(((?=[,\r\n])|"((?:[^"]|"")+)"|([^,\r\n]+)),?)re");
    std::vector<std::string> texts;
    size_t position = 0;
    while (position < line.size())
    {
        std::smatch match;
        const std::string rest = line.substr(position);
        if (!std::regex_search(rest, match, expression))
            break;
        texts.push_back(match[2].matched ? match[2].str() : match[3].matched ? match[3].str() : std::string());
        position += static_cast<size_t>(match.position(0)) + std::max<size_t>(match.length(0), 1);
    }
    return texts;
}

std::vector<std::string> Raw(const std::string& line)
{
    const std::u16string wide = Wide(line);
    std::vector<Game::CsvField> fields;
    Game::SplitCsvFields(wide, fields);
    std::vector<std::string> texts;
    for (const Game::CsvField& field : fields)
        texts.push_back(Narrow(std::u16string_view(wide).substr(field.start, field.length)));
    return texts;
}
} // namespace

TEST(CsvTable, FieldRules)
{
    struct Case
    {
        const char* what;
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"plain fields", "GREETING,Hello,Hola,Bonjour", {"GREETING", "Hello", "Hola", "Bonjour"}},
        {"a quoted field keeps its comma", "FAREWELL,Bye,,\"Au revoir, ami\"", {"FAREWELL", "Bye", "", "Au revoir, ami"}},
        {"two commas make an empty field", "TOKEN,,word", {"TOKEN", "", "word"}},
        {"a trailing comma adds no field", "TOKEN,word,", {"TOKEN", "word"}},
        {"a carriage return ends with an empty field", "TOKEN,word\r", {"TOKEN", "word", ""}},
        {"doubled quotes in a quoted field", "T,\"say \"\"hi\"\"\"", {"T", "say \"hi\""}},
        {"doubled quotes outside quotes", "T,say \"\"hi\"\"", {"T", "say \"hi\""}},
        {"a field of two quotes is one quote", "T,\"\",x", {"T", "\"", "x"}},
        {"an unclosed quote runs to the comma", "T,\"open,x", {"T", "\"open", "x"}},
        {"text after a closing quote is a field", "T,\"a\"b,c", {"T", "a", "b", "c"}},
        {"a line ending in a doubled quote closes on it", "T,\"ab\"\"", {"T", "ab", "\""}},
        {"an empty line has no field", "", {}},
        {"a lone comma is one empty field", ",", {""}},
        {"a quoted field may hold a carriage return", "T,\"a\rb\"", {"T", "a\rb"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Fields(test.line), test.fields);
        EXPECT_EQ(Raw(test.line), FieldsByExpression(test.line));
    }
}

// Random lines over the characters that matter: the hand-written rules give the fields the
// expression gives.
TEST(CsvTable, RulesMatchTheExpressionOnRandomLines)
{
    std::mt19937 random(20141022);
    const char alphabet[] = {'a', 'b', ',', '"', '\r', ' '};
    for (int round = 0; round < 4000; ++round)
    {
        std::string line(random() % 12, ' ');
        for (char& c : line)
            c = alphabet[random() % sizeof alphabet];
        ASSERT_EQ(Raw(line), FieldsByExpression(line)) << "line: " << line;
    }
}

TEST(CsvTable, TheWidestLineDecidesTheWidthAndAFinalLineFeedAddsALine)
{
    const Game::CsvTable table = Game::BuildCsvTable(u"A,1\nB,1,2,3\nC\n");
    ASSERT_EQ(table.columns, 5);
    ASSERT_EQ(table.lines, 5);
    EXPECT_EQ(*table.At(3, 1), u"3");
    EXPECT_FALSE(table.At(2, 0)) << "a cell no field reached has no text";
    EXPECT_FALSE(table.At(0, 3)) << "the empty last line has no field";
    EXPECT_FALSE(table.At(0, 4)) << "the extra line has no text";
    EXPECT_EQ(*table.At(0, 2), u"C");
}

TEST(CsvTable, WrittenLinesReadBack)
{
    const std::vector<std::vector<std::string>> rows = {
        {"TOKEN", "plain", "with, comma", "with \"quote\"", "\"", "", "end"},
        {"EMPTYLAST", "a", ""},
        {""},
        {"CR", "a\rb", "\"\""},
    };
    const std::string text = Game::WriteCsvTable(rows);
    const Game::CsvTable table = Game::BuildCsvTable(Wide(text));
    ASSERT_EQ(table.lines, static_cast<int32_t>(rows.size()) + 1);
    for (size_t y = 0; y < rows.size(); ++y)
    {
        for (size_t x = 0; x < rows[y].size(); ++x)
        {
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
            ASSERT_TRUE(table.At(static_cast<int32_t>(x), static_cast<int32_t>(y)));
            EXPECT_EQ(Narrow(*table.At(static_cast<int32_t>(x), static_cast<int32_t>(y))), rows[y][x]);
        }
        EXPECT_FALSE(rows[y].size() + 1 < static_cast<size_t>(table.columns) &&
                     table.At(static_cast<int32_t>(rows[y].size()), static_cast<int32_t>(y)));
    }
}
} // namespace CsvTableTests
