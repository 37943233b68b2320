#pragma once
// Writes the game's application folder from its sources with the engine's own writer:
// "Info.json" and "Data" with "mainData" (the settings, the tags and layers, the script manager
// and every script the scenes use, the resource list and the first scene), one "level<N>" and
// "sharedassets<N>.assets" per further scene, "resources.assets" (texts, the assets, the builder's
// quad mesh and white texture, prefabs, the GUI atlas and font) and the default resources.
#include "Tools/ContentBuilder/ContentSources.h"

#include <string>

namespace Content
{
// The generated levels run from 1 to this number; -1 and 0 are the tutorials of the sources.
constexpr int32_t kLastGeneratedLevel = 176;

// Adds the game's generated levels and the localisation table to the sources' texts. False with a
// message when a generated level does not read back or cannot be won.
bool AddGeneratedTexts(ContentSources& sources, std::string& error);

// The table's text: a header line, then each token with its texts in the five language columns,
// as the game's table reader reads it back.
std::string LocalisationTableText(const std::vector<LocalisedText>& texts);

// Writes into `applicationFolder`, which must exist and be empty. False with "<file>:<line>:
// <problem>" for an unknown class or field, a reference that does not resolve, a value that does
// not fit its field or a source that does not read; the folder may then hold part of the content.
bool WriteContent(const ContentSources& sources, const std::string& applicationFolder, std::string& error);

// The process's script runtime and engine classes, as the player has them; once per process.
void StartContentEngine();
} // namespace Content
