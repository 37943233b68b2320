#include "Kits/ClassLibrary/System/IO/File.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace System::IO
{
// clang-format off
LINTRA_CLASS(IOException, lintra::kCorlibName, "System.IO", "IOException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(FileNotFoundException, lintra::kCorlibName, "System.IO", "FileNotFoundException", IOException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(File, lintra::kCorlibName, "System.IO", "File", Object, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSealed)
LINTRA_END()
// clang-format on

namespace
{
std::string PathOf(String* path)
{
    if (path == nullptr)
        RaiseArgumentNull("path");
    if (path->length == 0)
        lintra::RaiseNew<ArgumentException>("Empty file name is not legal.");
    return StringMembers::ToUTF8(path);
}

[[noreturn]] void RaiseIO(const std::string& what, const std::string& path, int error)
{
    lintra::RaiseNew<IOException>((what + " \"" + path + "\": " + std::strerror(error)).c_str());
}

bool WriteWhole(int descriptor, const uint8_t* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

bool File::Exists(String* path)
{
    if (path == nullptr || path->length == 0)
        return false;
    struct stat info{};
    return ::stat(StringMembers::ToUTF8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

lintra::ArrayOf<uint8_t>* File::ReadAllBytes(String* path)
{
    const std::string name = PathOf(path);
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        const int error = errno;
        if (error == ENOENT)
            lintra::RaiseNew<FileNotFoundException>(("Could not find file \"" + name + "\".").c_str());
        RaiseIO("Cannot open", name, error);
    }
    std::string bytes;
    char block[65536];
    for (;;)
    {
        const ssize_t read = ::read(descriptor, block, sizeof(block));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
        {
            const int error = errno;
            ::close(descriptor);
            RaiseIO("Cannot read", name, error);
        }
        if (read == 0)
            break;
        bytes.append(block, static_cast<size_t>(read));
    }
    ::close(descriptor);
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Elements(), bytes.data(), bytes.size());
    return array;
}

void File::WriteAllBytes(String* path, lintra::ArrayOf<uint8_t>* bytes)
{
    const std::string name = PathOf(path);
    if (bytes == nullptr)
        RaiseArgumentNull("bytes");
    const std::string part = name + ".part";
    const int descriptor = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        RaiseIO("Cannot write", name, errno);
    const bool written = WriteWhole(descriptor, bytes->Elements(), static_cast<size_t>(bytes->Length()));
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(part.c_str(), name.c_str()) != 0)
    {
        const int error = !written ? writeError : errno;
        ::unlink(part.c_str());
        RaiseIO("Cannot write", name, error);
    }
}

void File::Delete(String* path)
{
    const std::string name = PathOf(path);
    if (::unlink(name.c_str()) != 0 && errno != ENOENT)
        RaiseIO("Cannot delete", name, errno);
}
} // namespace System::IO
