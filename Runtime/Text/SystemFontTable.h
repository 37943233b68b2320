#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The facts of the system's font files that the font code would otherwise read from each file
// with FreeType: per file key (the file name without folder and extension) and face index,
// the family name, style name, FreeType style flags (1 italic, 2 bold) and face flags. The
// rows come from the platform layer, which knows the system's version; files the rows do not
// name (the fonts installed on this machine among them) are read with FreeType. Main thread.

struct SystemFontFace
{
    const char* familyName = "";
    const char* styleName = "";
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
};

struct SystemFontRow
{
    const char* fileKey;
    int32_t faceIndex;
    SystemFontFace face;
};

class SystemFontTable
{
public:
    bool IsEmpty() const { return m_Files.empty(); }
    size_t GetFileCount() const { return m_Files.size(); }
    // Finds or creates the file's faces and the face, and overwrites its fields. The key is
    // copied only when the file is new.
    void AddFace(std::string_view fileKey, int32_t faceIndex, const SystemFontFace& face);
    // The file's faces by index; null when the file is unknown.
    const std::map<int32_t, SystemFontFace>* FindFile(std::string_view fileKey) const;

private:
    std::map<std::string, std::map<int32_t, SystemFontFace>, std::less<>> m_Files;
};

// The rows BuildSystemFontTable adds: the platform's source (asked when the table is built),
// unless rows were set (they must outlive the table; an empty span goes back to the source).
using SystemFontRowSource = std::span<const SystemFontRow> (*)();
void SetSystemFontRowSource(SystemFontRowSource source);
void SetSystemFontRows(std::span<const SystemFontRow> rows);
// Fills the table once: a table that has entries is left as it is.
void BuildSystemFontTable(SystemFontTable& table);

// The font module's table: created empty at engine start, destroyed at clean-up.
void CreateSystemFontTable();
void DestroySystemFontTable();
SystemFontTable* GetSystemFontTable();

struct SystemFontInfo
{
    bool fileFound = false;
    int32_t faceCount = 0;
    bool faceFound = false;
    std::string familyName;
    std::string styleName;
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
};

// Builds the table on first use, then looks the file up: not known (or no table) answers
// false with nothing set; else the face count is the file's highest face index + 1 and the
// face's fields are copied when it is there. Returns whether the file was found.
bool GetSystemFontInfo(const std::string& fileKey, int32_t faceIndex, SystemFontInfo& info);

// Folders searched for system fonts, in order; configurable before use.
const std::vector<std::string>& GetSystemFontFolders();
void SetSystemFontFolders(std::vector<std::string> folders);
// Every file below the folders whose extension is "ttf", "ttc", "otf" or "dfont", in folder
// order and then by name; missing folders are skipped.
void ListSystemFontFiles(std::vector<std::string>& paths);
// The file key of a font file path: its last component without the extension.
std::string SystemFontFileKey(const std::string& path);
