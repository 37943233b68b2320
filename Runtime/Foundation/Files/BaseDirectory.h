#pragma once

#include <string>

// Relative paths of the file layer are resolved against the base directory: the data folder
// once the player has started, empty before. Read without locking; set only at start-up and
// cleared at exit.
void SetBaseDirectory(const std::string& path);
void ClearBaseDirectory();
const std::string& GetBaseDirectory();

// The path itself when it starts with "/", otherwise JoinPath(base directory, path).
std::string MakeAbsolutePath(const std::string& path);
