#include "Runtime/Text/SystemFontTable.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
std::span<const SystemFontRow> g_Rows;
SystemFontRowSource g_RowSource = nullptr;
std::unique_ptr<SystemFontTable> g_Table;
std::vector<std::string> g_Folders = {"/usr/share/fonts/truetype", "/usr/share/fonts/opentype", "/usr/local/share/fonts"};

bool HasFontExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".ttf" || extension == ".ttc" || extension == ".otf" || extension == ".dfont";
}
} // namespace

void SystemFontTable::AddFace(std::string_view fileKey, int32_t faceIndex, const SystemFontFace& face)
{
    auto file = m_Files.find(fileKey);
    if (file == m_Files.end())
        file = m_Files.emplace(std::string(fileKey), std::map<int32_t, SystemFontFace>()).first;
    file->second[faceIndex] = face;
}

const std::map<int32_t, SystemFontFace>* SystemFontTable::FindFile(std::string_view fileKey) const
{
    const auto found = m_Files.find(fileKey);
    return found != m_Files.end() ? &found->second : nullptr;
}

void SetSystemFontRowSource(SystemFontRowSource source)
{
    g_RowSource = source;
}

void SetSystemFontRows(std::span<const SystemFontRow> rows)
{
    g_Rows = rows;
}

void BuildSystemFontTable(SystemFontTable& table)
{
    if (!table.IsEmpty())
        return;
    std::span<const SystemFontRow> rows = g_Rows;
    if (rows.empty() && g_RowSource != nullptr)
        rows = g_RowSource();
    for (const SystemFontRow& row : rows)
        table.AddFace(row.fileKey, row.faceIndex, row.face);
}

void CreateSystemFontTable()
{
    g_Table = std::make_unique<SystemFontTable>();
}

void DestroySystemFontTable()
{
    g_Table.reset();
}

SystemFontTable* GetSystemFontTable()
{
    return g_Table.get();
}

bool GetSystemFontInfo(const std::string& fileKey, int32_t faceIndex, SystemFontInfo& info)
{
    if (g_Table == nullptr)
        return false;
    BuildSystemFontTable(*g_Table);
    const std::map<int32_t, SystemFontFace>* faces = g_Table->FindFile(fileKey);
    if (faces == nullptr || faces->empty())
        return false;
    info.fileFound = true;
    info.faceCount = faces->rbegin()->first + 1;
    const auto face = faces->find(faceIndex);
    info.faceFound = face != faces->end();
    if (info.faceFound)
    {
        info.familyName = face->second.familyName;
        info.styleName = face->second.styleName;
        info.styleFlags = face->second.styleFlags;
        info.faceFlags = face->second.faceFlags;
    }
    return true;
}

const std::vector<std::string>& GetSystemFontFolders()
{
    return g_Folders;
}

void SetSystemFontFolders(std::vector<std::string> folders)
{
    g_Folders = std::move(folders);
}

void ListSystemFontFiles(std::vector<std::string>& paths)
{
    paths.clear();
    for (const std::string& folder : g_Folders)
    {
        std::vector<std::string> found;
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            if (it->is_regular_file(error) && HasFontExtension(it->path()))
                found.push_back(it->path().string());
        }
        std::sort(found.begin(), found.end());
        paths.insert(paths.end(), found.begin(), found.end());
    }
}

std::string SystemFontFileKey(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}
