#pragma once
#include <string>

// Writes a serialized file as readable text: header, metadata, object table, externals and
// each object's fields read through the type tree of its class. False, with the reason in
// the text, when the file does not open.
bool DumpSerializedFile(const std::string& path, std::string& text);
