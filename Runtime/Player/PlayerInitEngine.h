#pragma once

#include <string>

// The player's engine start without graphics. So far it checks the data folder and makes it
// the file layer's base directory; the engine's own initialisation joins it here.
// False, with "No mainData file was found, quitting player!" printed and the base directory
// untouched, when the data folder holds no "mainData".
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& managedFolder);
