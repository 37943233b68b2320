#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;

// Writes a default resources file with the engine's own writer: one object of each built-in
// row's class under the row's local ID, named after the row. The file carries no shader
// programs, pixels or glyphs yet; the classes that read them give it their data when they
// land. Local IDs listed in omitted are left out (to build files that lack an object).
// False, with the file layer's error, when the file cannot be written.
bool WriteDefaultResourcesFile(const std::string& path, const std::vector<int32_t>& omitted = {});

// Gives a built-in object of one class its content before it is written; the library that
// defines the class installs it when it registers its classes. Rows of a class without one
// are written as their class's defaults.
using BuiltinResourceContent = void (*)(Object& object, const char* name);
void SetBuiltinResourceContent(int32_t classID, BuiltinResourceContent content);
bool IsBuiltinResourceContentInstalled(int32_t classID);
// While the file is written: the built-in object of the class and row name (every row's
// object exists before any content is filled); null otherwise.
Object* FindBuiltinResourceBeingWritten(int32_t classID, const char* name);
// The content installed for a class; null when none.
BuiltinResourceContent GetBuiltinResourceContent(int32_t classID);
