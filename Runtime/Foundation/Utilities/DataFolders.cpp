#include "Runtime/Foundation/Utilities/DataFolders.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

namespace
{
std::string CreatedFolder(const std::string& folder)
{
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}
} // namespace

std::string GetDataPath()
{
    return JoinPath(ApplicationBundlePath(), "Data");
}

std::string GetPersistentDataPath()
{
    return CreatedFolder(DocumentsFolderPath());
}

std::string GetTemporaryCachePath()
{
    return CreatedFolder(CachesFolderPath());
}

bool CreateDirectoryRecursive(const std::string& path)
{
    if (!IsDirectory(PathDeleteLastComponent(path)))
    {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || !CreateDirectoryRecursive(path.substr(0, slash)))
            return false;
    }
    if (IsDirectory(path))
        return true;
    if (IsRegularFile(path))
        return false;
    return CreateDirectory(path);
}
