#pragma once

#include <string>
#include <vector>

// The resource files of a data folder, written with the engine's own writer.

// The default resources file: one named object per built-in row under its local ID.
bool WriteDefaultResources(const std::string& output);

// A resources file: the resource manager at path ID 1 and, from path ID 2, one named asset
// per "path=ClassName" entry, stored under the path in lower case as the build stores it.
// An entry "path=ClassName>dependency" also records that the asset needs the asset of the
// entry whose path is the dependency. False (with a message) for a malformed entry.
bool WriteResources(const std::string& output, const std::vector<std::string>& entries);
