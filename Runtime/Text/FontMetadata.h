#pragma once

#include <cstdint>
#include <string>

// What the engine knows of a font file's face without loading it as a font.
struct FontMetadata
{
    int32_t faceCount = 0;
    std::string familyName;
    std::string styleName;
    int64_t styleFlags = 0;
    int64_t faceFlags = 0;
};

// The face of the file at the index: from the system font table when it knows the file (by its
// name without folder and extension), else read with FreeType. False when the file cannot be
// opened as a font, the face is not there or it has no family name.
bool GetFontMetadata(const std::string& path, int32_t faceIndex, FontMetadata& metadata);
// The same over font bytes in memory.
bool GetFontMetadataFromMemory(const uint8_t* bytes, size_t size, int32_t faceIndex, FontMetadata& metadata);
