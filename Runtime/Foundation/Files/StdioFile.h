#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// How a file is opened: read, write (created or truncated), read and write an existing
// file, append. Other values open nothing.
enum class FileOpenMode : int32_t
{
    Read = 0,
    Write = 1,
    ReadWrite = 2,
    Append = 3,
};

// Open flags, a bit set.
enum FileOpenFlags : int32_t
{
    kFileOpenNoFlags = 0,
    // No message when the open fails.
    kFileOpenSilent = 1,
    // Up to 4 more attempts, 0.2 seconds apart.
    kFileOpenRetry = 2,
};

// Opens MakeAbsolutePath(path) with the mode's C stream mode; null on failure or an unknown
// mode. Reports nothing.
std::FILE* OpenStdioFile(const std::string& path, FileOpenMode mode);

// A file over a C stream that keeps its own idea of the position, so that a positioned access
// at the current position does not seek. Used by one thread at a time. Destruction does not
// close the stream: owners close first.
class StdioFile
{
public:
    StdioFile() = default;
    ~StdioFile() = default;
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    // Closes any open stream first. The position is 0, or the end of the file when appending.
    bool Open(const std::string& path, FileOpenMode mode, int32_t flags);
    // Always true; a failed close is reported.
    bool Close();

    // At the current stream position; the position advances only when every byte was written.
    bool Write(const void* data, int32_t size);
    // Seeks first when position differs from the stored one; a failed seek or short write leaves
    // the stored position at -1, so the next positioned access seeks again.
    bool WriteAt(int32_t position, const void* data, int32_t size);
    // Bytes read; fewer than asked at the end of the file. A stream error gives 0 and position -1.
    int64_t Read(int32_t position, void* buffer, int32_t size);
    // As Read at the current stream position; a stream error gives 0 and keeps the position.
    int64_t ReadSequential(void* buffer, int32_t size);

    int32_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }
    bool IsOpen() const { return m_Stream != nullptr; }
    // The open stream, null when closed; for operations on its descriptor (locks).
    std::FILE* GetStream() const { return m_Stream; }

private:
    enum class LastAccess
    {
        None,
        Read,
        Write,
    };
    bool SeekTo(int32_t position);
    void PrepareFor(LastAccess access);

    int32_t m_Position = 0;
    std::string m_Path;
    std::FILE* m_Stream = nullptr;
    // A C stream needs a seek between reading and writing.
    LastAccess m_LastAccess = LastAccess::None;
};

// How StdioFile::Open pauses between retries; tests replace it to avoid real waiting.
using FileRetrySleepFunction = void (*)(double seconds);
// Installs a pause function (null restores the thread sleep) and returns the previous one.
FileRetrySleepFunction SetFileRetrySleepFunction(FileRetrySleepFunction function);
