#include "Runtime/Foundation/Files/FileUtilities.h"

#include "Runtime/Foundation/Files/StdioFile.h"

#include <sys/stat.h>

namespace
{
// A stream open for reading on a regular file; folders and devices have no length to read.
class ReadStream
{
public:
    explicit ReadStream(const std::string& path) : m_Stream(OpenStdioFile(path, FileOpenMode::Read))
    {
        struct stat status{};
        if (m_Stream != nullptr && (fstat(fileno(m_Stream), &status) != 0 || !S_ISREG(status.st_mode)))
        {
            std::fclose(m_Stream);
            m_Stream = nullptr;
        }
    }
    ~ReadStream()
    {
        if (m_Stream != nullptr)
            std::fclose(m_Stream);
    }
    ReadStream(const ReadStream&) = delete;
    ReadStream& operator=(const ReadStream&) = delete;

    std::FILE* Get() const { return m_Stream; }

    int64_t Length() const
    {
        if (m_Stream == nullptr || fseeko(m_Stream, 0, SEEK_END) != 0)
            return 0;
        const off_t end = ftello(m_Stream);
        std::rewind(m_Stream);
        return end > 0 ? static_cast<int64_t>(end) : 0;
    }

private:
    std::FILE* m_Stream;
};
} // namespace

int64_t FileLength(const std::string& path)
{
    return ReadStream(path).Length();
}

bool ReadFromFile(const std::string& path, void* buffer, int64_t size)
{
    ReadStream stream(path);
    if (stream.Get() == nullptr || size < 0 || stream.Length() < size)
        return false;
    return std::fread(buffer, 1, static_cast<size_t>(size), stream.Get()) == static_cast<size_t>(size);
}

bool ReadFileToString(std::string& string, const std::string& path)
{
    ReadStream stream(path);
    if (stream.Get() == nullptr)
    {
        string.clear();
        return false;
    }
    const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(stream.Length()));
    if (length < 0)
        return false;
    string.assign(static_cast<size_t>(length), '\0');
    if (length != 0 && std::fread(string.data(), 1, string.size(), stream.Get()) != string.size())
    {
        string.clear();
        return false;
    }
    return true;
}

bool WriteBytesToFile(const void* data, int32_t size, const std::string& path)
{
    StdioFile file;
    if (!file.Open(path, FileOpenMode::Write, kFileOpenNoFlags))
        return false;
    const bool written = file.Write(data, size);
    file.Close();
    return written;
}
