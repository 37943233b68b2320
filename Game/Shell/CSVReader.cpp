#include "Game/Shell/CSVReader.h"

#include "Game/Shell/CsvTable.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>
#include <vector>

namespace Game
{
// clang-format off
LINTRA_CLASS(CSVReader, "Assembly-CSharp.dll", "", "CSVReader", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(TextStore, "Assembly-CSharp.dll", "", "TextStore", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

CSVReader* CSVReader::instance = nullptr;

namespace
{
lintra::String* NewText(std::u16string_view text)
{
    return lintra::NewString(text.data(), static_cast<int32_t>(text.size()));
}

lintra::String* Fallback(lintra::String* token, int32_t languageCode)
{
    return GameText("L" + std::to_string(languageCode) + "-" + GameUtf8(token));
}
} // namespace

void CSVReader::Start()
{
    LINTRA_FRAME_AT(&CSVReader::Start, "CSVReader.cs", 1);
    csvFile = lintra::As<KestoEngine::TextAsset>(
        KestoEngine::Resources::Load(GameText(kTablePath), KestoEngine::TypeObjectOf<KestoEngine::TextAsset>()));
    lintra::String* text = csvFile != nullptr ? csvFile->get_text() : nullptr;
    if (text == nullptr)
    {
        // Without the table every text shows its fallback; the counts below have no table to count.
        KestoEngine::Debug::LogError(GameText(std::string("[CSVReader] The localisation table \"") + kTablePath +
                                              "\" is missing: every text shows its token."));
        return;
    }
    grid = SplitCsvGrid(text);
    GameLog("<color=red>Languages = </color>" + std::to_string(grid->GetLength(0) - 2) +
            ", Tokens = " + std::to_string(grid->GetLength(1) - 2));
    DebugOutputGrid(grid);
    KestoEngine::Debug::Log(GetEntryViaToken(GameText("TOKENthank"), 3));
}

lintra::String* CSVReader::GetEntryViaToken(lintra::String* token, int32_t languageCode)
{
    if (grid == nullptr)
        return Fallback(token, languageCode);
    const std::u16string_view wanted = System::StringMembers::View(token);
    lintra::String** cells = grid->cells->Elements();
    for (int32_t line = 0; line < grid->lines; ++line)
    {
        lintra::String* key = cells[static_cast<intptr_t>(line) * grid->columns];
        // Texts compare by value, and null equals only null.
        const bool same = key == nullptr || token == nullptr ? key == token : System::StringMembers::View(key) == wanted;
        if (!same)
            continue;
        // A column beyond the table (a language the table has no column for) is no text of it.
        if (!grid->Contains(languageCode, line))
            return Fallback(token, languageCode);
        lintra::String* entry = cells[static_cast<intptr_t>(line) * grid->columns + languageCode];
        if (entry != nullptr && entry->length == 0)
            return Fallback(token, languageCode);
        return entry;
    }
    return Fallback(token, languageCode);
}

TextGrid* CSVReader::SplitCsvGrid(lintra::String* csvText)
{
    const CsvTable table = BuildCsvTable(System::StringMembers::View(csvText));
    TextGrid* made = TextGrid::New(table.columns, table.lines);
    lintra::String** cells = made->cells->Elements();
    for (size_t i = 0; i < table.cells.size(); ++i)
    {
        if (table.cells[i])
            cells[i] = NewText(*table.cells[i]);
    }
    return made;
}

lintra::ArrayOf<lintra::String*>* CSVReader::SplitCsvLine(lintra::String* line)
{
    const std::u16string_view text = System::StringMembers::View(line);
    std::vector<CsvField> fields;
    SplitCsvFields(text, fields);
    auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(),
                                                      static_cast<intptr_t>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
        array->Elements()[i] = NewText(text.substr(fields[i].start, fields[i].length));
    return array;
}

void CSVReader::DebugOutputGrid(TextGrid* table)
{
    std::string dump;
    for (int32_t line = 0; line < table->GetLength(1); ++line)
    {
        for (int32_t column = 0; column < table->GetLength(0); ++column)
            dump += GameUtf8(table->Get(column, line)) + "|";
        dump += "\n";
    }
    GameLog(dump);
}
lintra::String* LocalisedText(const char* token, const char* english)
{
    return LocalisedText(token, GameText(english));
}

lintra::String* LocalisedText(const char* token, lintra::String* english)
{
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    return table != nullptr ? table->GetEntryViaToken(GameText(token), game->LOCALISATION_LANGUAGE) : english;
}
} // namespace Game
