#include "Kits/Host/HostFolders.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace
{
std::mutex s_FolderMutex;
std::string s_ApplicationFolder;
std::string s_UserDataFolder;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string UnderDataFolder(const char* name)
{
    const std::string folder = HostUserDataFolder();
    if (folder.empty())
        return folder;
    return folder == "/" ? folder + name : folder + "/" + name;
}
} // namespace

std::string HostApplicationFolder()
{
    {
        std::lock_guard<std::mutex> lock(s_FolderMutex);
        if (!s_ApplicationFolder.empty())
            return s_ApplicationFolder;
    }
    return ExecutableFolder();
}

void SetHostApplicationFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_FolderMutex);
    s_ApplicationFolder = WithoutTrailingSlash(path);
}

std::string HostUserDataFolder()
{
    {
        std::lock_guard<std::mutex> lock(s_FolderMutex);
        if (!s_UserDataFolder.empty())
            return s_UserDataFolder;
    }
    // Relative values are ignored, as the XDG conventions ask.
    const std::string kesto = Environment("KESTO_DATA_HOME");
    if (!kesto.empty() && kesto[0] == '/')
        return WithoutTrailingSlash(kesto);
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return WithoutTrailingSlash(xdg) + "/kesto";
    const std::string home = Environment("HOME");
    if (!home.empty() && home[0] == '/')
        return WithoutTrailingSlash(home) + "/.local/share/kesto";
    return std::string();
}

void SetHostUserDataFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_FolderMutex);
    s_UserDataFolder = WithoutTrailingSlash(path);
}

std::string HostDocumentsFolder()
{
    return UnderDataFolder("Documents");
}

std::string HostCachesFolder()
{
    return UnderDataFolder("Caches");
}

std::string HostLibraryFolder()
{
    return UnderDataFolder("Library");
}
