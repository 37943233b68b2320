#include "Runtime/Text/FontMetadata.h"

#include "Runtime/Text/SystemFontTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// One FreeType library for the lifetime of a query: fonts are read rarely, and a library held
// for the process would be state nothing else needs.
class FreeTypeLibrary
{
public:
    FreeTypeLibrary() { m_Ok = FT_Init_FreeType(&m_Library) == 0; }
    ~FreeTypeLibrary()
    {
        if (m_Ok)
            FT_Done_FreeType(m_Library);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    bool IsOk() const { return m_Ok; }
    FT_Library Get() const { return m_Library; }

private:
    FT_Library m_Library = nullptr;
    bool m_Ok = false;
};

bool ReadFace(FT_Face face, FontMetadata& metadata)
{
    metadata.faceCount = static_cast<int32_t>(face->num_faces);
    metadata.familyName = face->family_name != nullptr ? face->family_name : "";
    metadata.styleName = face->style_name != nullptr ? face->style_name : "";
    metadata.styleFlags = static_cast<int64_t>(face->style_flags);
    metadata.faceFlags = static_cast<int64_t>(face->face_flags);
    const bool found = face->family_name != nullptr;
    FT_Done_Face(face);
    return found;
}
} // namespace

bool GetFontMetadata(const std::string& path, int32_t faceIndex, FontMetadata& metadata)
{
    metadata = FontMetadata();
    // A system font the table knows is not opened at all.
    SystemFontInfo info;
    if (GetSystemFontInfo(SystemFontFileKey(path), faceIndex, info))
    {
        metadata.faceCount = info.faceCount;
        if (!info.faceFound)
            return false;
        metadata.familyName = info.familyName;
        metadata.styleName = info.styleName;
        metadata.styleFlags = info.styleFlags;
        metadata.faceFlags = info.faceFlags;
        return true;
    }
    FreeTypeLibrary library;
    FT_Face face = nullptr;
    if (!library.IsOk() || faceIndex < 0 || FT_New_Face(library.Get(), path.c_str(), faceIndex, &face) != 0)
        return false;
    return ReadFace(face, metadata);
}

bool GetFontMetadataFromMemory(const uint8_t* bytes, size_t size, int32_t faceIndex, FontMetadata& metadata)
{
    metadata = FontMetadata();
    FreeTypeLibrary library;
    FT_Face face = nullptr;
    if (bytes == nullptr || !library.IsOk() || faceIndex < 0 ||
        FT_New_Memory_Face(library.Get(), bytes, static_cast<FT_Long>(size), faceIndex, &face) != 0)
        return false;
    return ReadFace(face, metadata);
}
