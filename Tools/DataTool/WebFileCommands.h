#pragma once

#include <string>
#include <vector>

// write-webfile: packs files given as name=path into a container; --raw stores them as they are.
// Returns the process status; problem is set when the arguments are wrong.
int WriteWebFileCommand(const std::string& output, const std::vector<std::string>& arguments, std::string& problem);
// dump-webfile: the container's header fields and its inner files, or the reason it cannot be read.
bool DumpWebFile(const std::string& path, std::string& text);
