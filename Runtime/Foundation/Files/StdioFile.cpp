#include "Runtime/Foundation/Files/StdioFile.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"

#include <atomic>
#include <sys/types.h>

namespace
{
constexpr int kOpenRetries = 4;
constexpr double kOpenRetryPause = 0.2;

std::atomic<FileRetrySleepFunction> s_RetrySleep{&ThreadSleep};

const char* StreamMode(FileOpenMode mode)
{
    switch (mode)
    {
    case FileOpenMode::Read: return "rb";
    case FileOpenMode::Write: return "wb";
    case FileOpenMode::ReadWrite: return "r+b";
    case FileOpenMode::Append: return "ab";
    }
    return nullptr;
}

void ReportFileError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}
} // namespace

FileRetrySleepFunction SetFileRetrySleepFunction(FileRetrySleepFunction function)
{
    return s_RetrySleep.exchange(function != nullptr ? function : &ThreadSleep);
}

std::FILE* OpenStdioFile(const std::string& path, FileOpenMode mode)
{
    const char* streamMode = StreamMode(mode);
    if (streamMode == nullptr)
        return nullptr;
    return std::fopen(MakeAbsolutePath(path).c_str(), streamMode);
}

bool StdioFile::Open(const std::string& path, FileOpenMode mode, int32_t flags)
{
    Close();
    m_Path = path;
    m_Stream = OpenStdioFile(path, mode);
    for (int retry = 0; m_Stream == nullptr && (flags & kFileOpenRetry) != 0 && retry < kOpenRetries; ++retry)
    {
        s_RetrySleep.load()(kOpenRetryPause);
        m_Stream = OpenStdioFile(path, mode);
    }
    if (m_Stream == nullptr)
    {
        if ((flags & kFileOpenSilent) == 0)
            ReportFileError("Failed to open file at path: " + path);
        return false;
    }
    m_LastAccess = LastAccess::None;
    m_Position = 0;
    if (mode == FileOpenMode::Append && fseeko(m_Stream, 0, SEEK_END) == 0)
    {
        const off_t end = ftello(m_Stream);
        m_Position = end >= 0 ? static_cast<int32_t>(end) : 0;
    }
    return true;
}

bool StdioFile::Close()
{
    if (m_Stream != nullptr)
    {
        if (std::fclose(m_Stream) != 0)
            ReportFileError("Closing file " + m_Path);
        m_Stream = nullptr;
    }
    m_Path.clear();
    return true;
}

void StdioFile::PrepareFor(LastAccess access)
{
    if (m_LastAccess != LastAccess::None && m_LastAccess != access)
        fseeko(m_Stream, 0, SEEK_CUR);
    m_LastAccess = access;
    std::clearerr(m_Stream);
}

bool StdioFile::SeekTo(int32_t position)
{
    if (position == m_Position)
        return true;
    if (position < 0 || fseeko(m_Stream, position, SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_LastAccess = LastAccess::None;
    m_Position = position;
    return true;
}

bool StdioFile::Write(const void* data, int32_t size)
{
    if (m_Stream == nullptr)
    {
        ReportFileError("Writing failed because the file was not opened");
        return false;
    }
    if (size < 0)
        return false;
    PrepareFor(LastAccess::Write);
    if (std::fwrite(data, 1, static_cast<size_t>(size), m_Stream) != static_cast<size_t>(size))
        return false;
    m_Position += size;
    return true;
}

bool StdioFile::WriteAt(int32_t position, const void* data, int32_t size)
{
    if (m_Stream == nullptr)
    {
        ReportFileError("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position))
        return false;
    if (!Write(data, size))
    {
        m_Position = -1;
        return false;
    }
    return true;
}

int64_t StdioFile::Read(int32_t position, void* buffer, int32_t size)
{
    if (m_Stream == nullptr)
    {
        ReportFileError("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(position))
        return 0;
    if (size <= 0)
        return 0;
    PrepareFor(LastAccess::Read);
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), m_Stream);
    if (got < static_cast<size_t>(size) && std::ferror(m_Stream))
    {
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int32_t>(got);
    return static_cast<int64_t>(got);
}

int64_t StdioFile::ReadSequential(void* buffer, int32_t size)
{
    if (m_Stream == nullptr)
    {
        ReportFileError("Reading failed because the file was not opened");
        return 0;
    }
    if (size <= 0)
        return 0;
    PrepareFor(LastAccess::Read);
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), m_Stream);
    if (got < static_cast<size_t>(size) && std::ferror(m_Stream))
        return 0;
    m_Position += static_cast<int32_t>(got);
    return static_cast<int64_t>(got);
}
