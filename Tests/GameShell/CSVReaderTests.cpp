// The localisation table as the game reads it: built from its text resource when the game
// state's object starts, and looked up by token and language.
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/CsvTable.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>
#include <vector>

namespace CSVReaderTests
{
using Game::CSVReader;

namespace
{
const std::string kTable = "GREETING,Hello,Hola,Bonjour\nFAREWELL,Bye,,\"Au revoir, ami\"";

std::string Entry(CSVReader* reader, const char* token, int32_t language)
{
    return Utf8(reader->GetEntryViaToken(Text(token), language));
}

class CSVReaderTest : public GameShellTest
{
protected:
    CSVReader* NewReader()
    {
        return NewObject("GameManager")->AddComponent<CSVReader>();
    }
};
} // namespace

TEST_F(CSVReaderTest, LookupsByTokenAndLanguage)
{
    AddTextResource(CSVReader::kTablePath, kTable);
    CSVReader* reader = NewReader();
    reader->Start();
    struct Case
    {
        const char* token;
        int32_t language;
        const char* expected; // "<null>": the absent value
    };
    const Case cases[] = {
        {"GREETING", 1, "Hello"},
        {"GREETING", 3, "Bonjour"},
        {"FAREWELL", 3, "Au revoir, ami"},
        {"FAREWELL", 2, "L2-FAREWELL"},  // an empty cell
        {"NOPE", 1, "L1-NOPE"},          // no such token
        {"greeting", 1, "L1-greeting"},  // letter case counts
        {"GREETING", 0, "GREETING"},     // column 0 is the token
        {"GREETING", 4, "<null>"},       // a cell the line never reached
        {"GREETING", 5, "L5-GREETING"},  // beyond the table's last column
        {"GREETING", -1, "L-1-GREETING"}, // before its first
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.token) + " " + std::to_string(test.language));
        EXPECT_EQ(Entry(reader, test.token, test.language), test.expected);
    }
}

TEST_F(CSVReaderTest, StartLogsTheCountsTheTableAndTheThankYou)
{
    AddTextResource(CSVReader::kTablePath, kTable + "\nTOKENthank,Thanks,Gracias,Merci");
    CSVReader* reader = NewReader();
    reader->Start();
    const std::vector<std::string> expected = {
        "<color=red>Languages = </color>3, Tokens = 2",
        "GREETING|Hello|Hola|Bonjour||\nFAREWELL|Bye||Au revoir, ami||\nTOKENthank|Thanks|Gracias|Merci||\n|||||\n",
        "Merci",
    };
    EXPECT_EQ(Logged(), expected);
    ASSERT_NE(reader->grid, nullptr);
    EXPECT_EQ(reader->grid->GetLength(0), 5);
    EXPECT_EQ(reader->grid->GetLength(1), 4);
}

// Without the table, and before Start, every lookup answers its fallback.
TEST_F(CSVReaderTest, AMissingTableLeavesEveryLookupOnTheFallback)
{
    CSVReader* reader = NewReader();
    EXPECT_EQ(Entry(reader, "GREETING", 1), "L1-GREETING");
    reader->Start();
    EXPECT_TRUE(LoggedLine("[CSVReader] The localisation table \"Localisation/csv141022\" is missing: every text shows its token."));
    EXPECT_EQ(reader->grid, nullptr);
    EXPECT_EQ(Entry(reader, "GREETING", 3), "L3-GREETING");
}

TEST_F(CSVReaderTest, SplitCsvLineGivesTheRawFieldsAndTheGridTheirTexts)
{
    lintra::ArrayOf<lintra::String*>* fields = CSVReader::SplitCsvLine(Text("T,\"a \"\"b\"\"\",,\"\",x\r"));
    std::vector<std::string> texts;
    for (intptr_t i = 0; i < fields->Length(); ++i)
        texts.push_back(Utf8(fields->Elements()[i]));
    EXPECT_EQ(texts, (std::vector<std::string>{"T", "a \"\"b\"\"", "", "\"\"", "x", ""}));

    Game::TextGrid* grid = CSVReader::SplitCsvGrid(Text("T,\"a \"\"b\"\"\",,\"\",x\r"));
    EXPECT_EQ(Utf8(grid->Get(1, 0)), "a \"b\"");
    EXPECT_EQ(Utf8(grid->Get(3, 0)), "\"");
    EXPECT_EQ(Utf8(grid->Get(5, 0)), "");
    EXPECT_EQ(grid->Get(6, 0), nullptr);
}

// A table written by our writer reads back through the component, every cell in its place.
TEST_F(CSVReaderTest, ATableFromTheWriterReadsBack)
{
    const std::vector<std::vector<std::string>> rows = {
        {"OPTIONSone", "Sound", "Sonido", "Son", "Ton", "Suono"},
        {"NOTEtwo", "Your world misses you, come back!", "", "Il dit \"reviens\"", "", ""},
    };
    AddTextResource(CSVReader::kTablePath, Game::WriteCsvTable(rows));
    CSVReader* reader = NewReader();
    reader->Start();
    EXPECT_EQ(Entry(reader, "NOTEtwo", 1), "Your world misses you, come back!");
    EXPECT_EQ(Entry(reader, "NOTEtwo", 3), "Il dit \"reviens\"");
    EXPECT_EQ(Entry(reader, "NOTEtwo", 5), "L5-NOTEtwo");
    EXPECT_EQ(Entry(reader, "OPTIONSone", 5), "Suono");
}
} // namespace CSVReaderTests
