#pragma once

#include "Kits/Lintra/LintraCorlib.h"

#include <string>

// The game's log lines, through Debug.
namespace Game
{
lintra::String* GameText(const char* text);
lintra::String* GameText(const std::string& text);
std::string GameUtf8(lintra::String* text);
const char* BoolText(bool value);
void GameLog(const std::string& line);
void GameWarning(const std::string& line);
void GameError(const std::string& line);
} // namespace Game
