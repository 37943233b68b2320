#include "Runtime/Player/DiskCacheEntryWriter.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/DownloadCache.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr char kCouldntWriteFile[] = "Couldn't write to cache file!";
constexpr char kCouldntWriteHeader[] = "Couldn't write cache header file.";
constexpr char kCouldntRemoveExisting[] = "Couldn't remove existing cached file.";
constexpr char kCouldntMove[] = "Couldn't move cache data into place.";
} // namespace

DiskCacheEntryWriter::DiskCacheEntryWriter(const std::string& cacheURL, int32_t version)
    : m_CacheURL(cacheURL), m_Version(version)
{
    // Made on first use: the first stream cleans the temporary folders of ended processes.
    GetDownloadCache();
    m_TempFolder = MakeCacheTempFolder();
    if (m_TempFolder.empty())
        return;
    // The lock tells a clean-up in another process that this folder is being filled.
    if (m_LockFile.Open(JoinPath(m_TempFolder, kCacheLockFileName), FileOpenMode::Write, kFileOpenNoFlags))
        flock(fileno(m_LockFile.GetStream()), LOCK_EX | LOCK_NB);
}

DiskCacheEntryWriter::~DiskCacheEntryWriter()
{
    CloseDataFile();
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    if (!m_Moved && !m_TempFolder.empty() && IsDirectory(m_TempFolder))
        DeleteCacheTree(m_TempFolder);
}

void DiskCacheEntryWriter::CloseDataFile()
{
    if (m_DataFile.IsOpen())
        m_DataFile.Close();
    m_CurrentFileName.clear();
    m_Current = -1;
}

bool DiskCacheEntryWriter::IsRefusedName(const std::string& name)
{
    return name.empty() || name == "." || name == ".." || name == kCacheInfoFileName || name == kCacheLockFileName ||
           name.find_first_of(std::string("/\\\n\0", 4)) != std::string::npos;
}

bool DiskCacheEntryWriter::MakeRoom(uint64_t bytes)
{
    const std::shared_ptr<CacheFolder> folder = GetDownloadCache().GetCurrentFolder();
    if (folder == nullptr)
        return false;
    // The quick test reads without the folder's lock; FreeSpace tests again under it.
    return folder->GetRoom() >= bytes || folder->FreeSpace(bytes);
}

std::string DiskCacheEntryWriter::WritePiece(const std::vector<WebFileEntry>& files, uint64_t position,
                                             const uint8_t* data, size_t length)
{
    if (m_Finished.size() != files.size())
    {
        m_Finished.assign(files.size(), false);
        // Files are taken by where they start, so a directory listed out of stream order is
        // written as well as one in order; only files that overlap can wait for ever.
        m_Order.resize(files.size());
        for (size_t i = 0; i < files.size(); ++i)
            m_Order[i] = i;
        std::stable_sort(m_Order.begin(), m_Order.end(),
                         [&files](size_t a, size_t b) { return files[a].start < files[b].start; });
    }
    const uint64_t pieceEnd = position + length;
    std::string error;
    // Files written within this piece, so a pass after a wait does not write them again.
    std::vector<bool> writtenHere(files.size(), false);
    for (;;)
    {
        bool waited = false;
        bool progressed = false;
        for (const size_t i : m_Order)
        {
            const WebFileEntry& file = files[i];
            if (m_Finished[i] || writtenHere[i] || file.end < file.start)
                continue;
            const uint64_t size = file.end - file.start;
            if (size == 0)
            {
                // Needs no bytes, so it is made at once, beside any file still open.
                if (position <= file.start && file.start <= pieceEnd)
                {
                    StdioFile empty;
                    if (IsRefusedName(file.name) ||
                        !empty.Open(JoinPath(m_TempFolder, file.name), FileOpenMode::Write, kFileOpenSilent))
                        error = kCouldntWriteFile;
                    else
                        empty.Close();
                    m_Finished[i] = true;
                    progressed = true;
                }
                continue;
            }
            // A file starting at the piece's end is left to the next piece.
            if (file.start >= pieceEnd || position >= file.end)
                continue;
            if (m_Current != ptrdiff_t(i))
            {
                if (m_Current >= 0)
                {
                    waited = true;
                    continue;
                }
                if (IsRefusedName(file.name) ||
                    !m_DataFile.Open(JoinPath(m_TempFolder, file.name), FileOpenMode::Write, kFileOpenSilent))
                {
                    error = kCouldntWriteFile;
                    m_Finished[i] = true;
                    progressed = true;
                    continue;
                }
                m_Current = ptrdiff_t(i);
                m_CurrentFileName = file.name;
                progressed = true;
            }
            const uint64_t inFile = position > file.start ? position - file.start : 0;
            const uint64_t inPiece = file.start > position ? file.start - position : 0;
            const uint64_t count = std::min(size - inFile, length - inPiece);
            if (count > 0 && !m_DataFile.WriteAt(int32_t(inFile), data + inPiece, int32_t(count)))
                error = kCouldntWriteFile;
            m_BytesWritten += int32_t(count);
            writtenHere[i] = true;
            if (inFile + count == size)
            {
                CloseDataFile();
                m_Finished[i] = true;
                progressed = true;
            }
        }
        if (!waited)
            break;
        // Every file that met the piece waits behind one still open: the directory overlaps.
        if (!progressed)
        {
            error = kCouldntWriteFile;
            break;
        }
    }
    return error;
}

std::string DiskCacheEntryWriter::GetStoredEntryPath() const
{
    const std::shared_ptr<CacheFolder> folder = GetDownloadCache().GetCurrentFolder();
    return folder != nullptr ? folder->GetEntryPath(GetCacheEntryName(m_CacheURL, m_Version), false) : std::string();
}

std::string DiskCacheEntryWriter::Store(const std::vector<WebFileEntry>& files)
{
    const std::shared_ptr<CacheFolder> folder = GetDownloadCache().GetCurrentFolder();
    if (folder == nullptr || m_TempFolder.empty())
        return kCouldntMove;
    folder->GetEntryPath(std::string(), true);
    // A file never written to its end would be stored cut short.
    m_Finished.resize(files.size(), false);
    if (std::find(m_Finished.begin(), m_Finished.end(), false) != m_Finished.end())
        return kCouldntWriteFile;
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const WebFileEntry& file : files)
        names.push_back(file.name);
    const int32_t infoLength = WriteCacheEntryInfo(m_TempFolder, names, GetCacheTime());
    if (infoLength == 0)
        return kCouldntWriteHeader;
    m_BytesWritten += infoLength;
    const std::string entryPath = GetStoredEntryPath();
    if (entryPath.empty())
        return kCouldntMove;
    if (IsDirectory(entryPath) && !DeleteCacheTree(entryPath))
        return kCouldntRemoveExisting;
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    ::unlink(JoinPath(m_TempFolder, kCacheLockFileName).c_str());
    if (!RenameFile(m_TempFolder, entryPath))
        return kCouldntMove;
    m_Moved = true;
    for (const std::string& name : names)
        ExcludeFileFromBackup(JoinPath(entryPath, name));
    ConsolePrintf("%s cached to %s\n", m_CacheURL.c_str(), entryPath.c_str());
    folder->AddEntry(entryPath, uint64_t(uint32_t(m_BytesWritten)));
    return std::string();
}

std::string DiskCacheEntryWriter::RemoveStoredEntry()
{
    const std::string entryPath = GetStoredEntryPath();
    if (!entryPath.empty() && IsDirectory(entryPath) && !DeleteCacheTree(entryPath))
        return kCouldntRemoveExisting;
    return std::string();
}
