#pragma once

#include "Game/Shell/TextGrid.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/TextAsset.h"

// The localisation table on the game state's object: every visible text is looked up by its
// token in the column of the player's language. Built once in Start from the text resource
// "Localisation/csv141022"; lookups made before, or without the resource, answer the fallback.
namespace Game
{
struct CSVReader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CSVReader, KestoEngine::MonoBehaviour)

    static constexpr const char* kTablePath = "Localisation/csv141022";

    static CSVReader* instance;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::TextAsset*, csvFile)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextGrid*, grid)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Start)
    // The text of column languageCode on the first line whose token is `token` (ordinal). A
    // missing token, an empty cell, a column outside the table or a table not yet loaded give
    // "L<languageCode>-<token>"; a cell the line never reached gives null.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetEntryViaToken, lintra::String* token,
                          int32_t languageCode)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, TextGrid*, SplitCsvGrid, lintra::String* csvText)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::ArrayOf<lintra::String*>*, SplitCsvLine, lintra::String* line)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, DebugOutputGrid, TextGrid* grid)
};

// The built-in English text, or its token's entry in the player's language when the game state
// has localisation on: the table is the CSVReader on the game state's object, as every scene
// reaches it.
lintra::String* LocalisedText(const char* token, const char* english);
lintra::String* LocalisedText(const char* token, lintra::String* english);

// A component with no fields and no behaviour, kept because scenes name it.
struct TextStore : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TextStore, KestoEngine::MonoBehaviour)
};
} // namespace Game
